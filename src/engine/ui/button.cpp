/*
 * Routes each press to one of two optional callbacks, depending on interactable().
 */
#include "platform/ui.h"

namespace engine {

void Button::Press(Vec2 /*point*/) {
    if (interactable() && onClick) onClick();
}

void Button::RefusePress(Vec2 /*point*/) {
    if (!interactable() && onRefused) onRefused();
}

}  // namespace engine
