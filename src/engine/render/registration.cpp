// Drawable components join the render state's registries while they are attached.
#include "platform/render.h"
#include "platform/ui.h"

#include <algorithm>
#include <atomic>

namespace engine {

// Each drawable type joins on attach and leaves on detach by the same pointer. The pairing matters
// because a registry that kept the pointer after detach would go on naming a component about to be
// freed.
void Camera::OnAttach() { context().render->Register(this); }
void Camera::OnDetach() { context().render->Unregister(this); }
void Light::OnAttach() { context().render->Register(this); }
void Light::OnDetach() { context().render->Unregister(this); }
void MeshRenderer::OnAttach() { context().render->Register(this); }
void MeshRenderer::OnDetach() { context().render->Unregister(this); }
void SkinnedMeshRenderer::OnAttach() { context().render->Register(this); }
void SkinnedMeshRenderer::OnDetach() { context().render->Unregister(this); }
void TrailRenderer::OnAttach() {
    context().render->Register(this);
    // Made with the scene, so its first frame of play allocates nothing.
    ReservePoints(0.0f);
}
void TrailRenderer::OnDetach() { context().render->Unregister(this); }
void CrowdRenderer::OnAttach() { context().render->Register(this); }
void CrowdRenderer::OnDetach() { context().render->Unregister(this); }
void Text::OnAttach() { context().render->Register(this); }
void Text::OnDetach() { context().render->Unregister(this); }
void Image::OnAttach() { context().render->Register(this); }
void Image::OnDetach() { context().render->Unregister(this); }

// Appends one group to the crowd and records its slice of the shared member list with a bounding
// sphere around it.
void CrowdRenderer::AddBlock(const std::vector<CrowdMember>& members) {
    static std::atomic<unsigned long> revisions{0};
    // The counter is shared by every crowd, so no two calls get the same number, and an empty
    // block still changes the revision.
    revision_ = ++revisions;
    if (members.empty()) return;
    Block block;
    // Taken before the insert below, so it is the index of this block's own first member.
    block.first = members_.size();
    block.count = members.size();
    Vec3 low = members.front().position, high = low;
    for (const CrowdMember& m : members) {
        // Positions are the feet. One figure 2 tall at the origin gives low (0,0,0), high (0,2,0),
        // center (0,1,0) and radius 1 + 1 = 2.
        low = glm::min(low, m.position);
        high = glm::max(high, m.position + Vec3(0.0f, m.height, 0.0f));
    }
    block.center = (low + high) * 0.5f;
    // Half the box's diagonal, and a figure's width to spare.
    block.radius = glm::length(high - low) * 0.5f + 1.0f;
    members_.insert(members_.end(), members.begin(), members.end());
    blocks_.push_back(block);
}

}  // namespace engine
