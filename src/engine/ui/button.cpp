#include "platform/ui.h"

namespace engine {

void Button::Press(Vec2 /*point*/) {
    if (interactable() && onClick) onClick();
}

}  // namespace engine
