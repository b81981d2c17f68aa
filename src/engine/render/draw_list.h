#pragma once
// What one frame draws: the active, enabled items of each render registry, gathered into lists
// that are reused frame after frame, so collecting allocates only while a scene grows.
#include <vector>

#include "platform/render.h"
#include "platform/ui.h"

namespace engine {

struct DrawList {
    // In rising depth, cameras of equal depth in attach order.
    std::vector<const Camera*> cameras;
    std::vector<const Light*> lights;
    std::vector<const MeshRenderer*> meshes;
    std::vector<const SkinnedMeshRenderer*> figures;
    // Only trails long enough to show: two points or more.
    std::vector<const TrailRenderer*> trails;
    std::vector<const CrowdRenderer*> crowds;
    // Only texts with something to say and images that are not fully transparent.
    std::vector<const Text*> texts;
    std::vector<const Image*> images;

    void Collect(const RenderState& state);
    int CountMeshes(MeshKind kind) const;
};

}  // namespace engine
