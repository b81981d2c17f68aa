// Drawable components join the render state's registries while they are attached.
#include "platform/render.h"
#include "platform/ui.h"

namespace engine {

void Camera::OnAttach() { context().render->Register(this); }
void Camera::OnDetach() { context().render->Unregister(this); }
void Light::OnAttach() { context().render->Register(this); }
void Light::OnDetach() { context().render->Unregister(this); }
void MeshRenderer::OnAttach() { context().render->Register(this); }
void MeshRenderer::OnDetach() { context().render->Unregister(this); }
void SkinnedMeshRenderer::OnAttach() { context().render->Register(this); }
void SkinnedMeshRenderer::OnDetach() { context().render->Unregister(this); }
void TrailRenderer::OnAttach() { context().render->Register(this); }
void TrailRenderer::OnDetach() { context().render->Unregister(this); }
void Text::OnAttach() { context().render->Register(this); }
void Text::OnDetach() { context().render->Unregister(this); }
void Image::OnAttach() { context().render->Register(this); }
void Image::OnDetach() { context().render->Unregister(this); }

}  // namespace engine
