/*
 * Picks out of the render state what is to be drawn, one list per kind of component, leaving out
 * whatever is inactive or disabled. The lists hold plain pointers into the scene, so they must be
 * collected again before use once a component has gone.
 */
#include "engine/render/draw_list.h"

#include <utility>

namespace engine {

namespace {
template <class T, class Keep>
void Gather(const std::vector<T*>& from, std::vector<const T*>& into, Keep keep) {
    // Clearing keeps the vector's capacity, so later collections of similar size need no
    // allocation.
    into.clear();
    for (const T* item : from)
        if (item->IsActiveAndEnabled() && keep(*item)) into.push_back(item);
}

template <class T>
bool Always(const T&) {
    return true;
}
}  // namespace

void DrawList::Collect(const RenderState& state) {
    // Cameras end up in rising depth, and equal depths keep their order in the state: depths 1, 0,
    // 1 become 0, 1, 1.
    Gather(state.cameras(), cameras, Always<Camera>);
    // Insertion sort: stable, and unlike std::stable_sort it never asks for a buffer.
    for (size_t i = 1; i < cameras.size(); ++i)
        for (size_t j = i; j > 0 && cameras[j]->depth < cameras[j - 1]->depth; --j)
            std::swap(cameras[j], cameras[j - 1]);
    Gather(state.lights(), lights, Always<Light>);
    Gather(state.meshRenderers(), meshes, Always<MeshRenderer>);
    Gather(state.figures(), figures, Always<SkinnedMeshRenderer>);
    // A single point spans no segment.
    Gather(state.trails(), trails, [](const TrailRenderer& t) { return t.points().size() >= 2; });
    Gather(state.crowds(), crowds, Always<CrowdRenderer>);
    Gather(state.texts(), texts, [](const Text& t) { return !t.text().empty(); });
    Gather(state.images(), images, [](const Image& i) { return i.color().a > 0.0f; });
}

// Counts only what the last Collect kept.
int DrawList::CountMeshes(MeshKind kind) const {
    int n = 0;
    for (const MeshRenderer* m : meshes)
        if (m->mesh() == kind) ++n;
    return n;
}

}  // namespace engine
