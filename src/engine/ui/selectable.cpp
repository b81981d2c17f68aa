#include "engine/ui/ui_system_impl.h"
#include "platform/ui.h"

namespace engine {

// The engine's UI system is always a UiSystemImpl; the platform interface hides registration.
void Selectable::OnAttach() { static_cast<UiSystemImpl*>(context().ui)->Add(this); }

void Selectable::OnDetach() { static_cast<UiSystemImpl*>(context().ui)->Remove(this); }

}  // namespace engine
