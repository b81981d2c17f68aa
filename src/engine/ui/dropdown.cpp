/*
 * Keeps a selected index within the option list, with presses and direct sets going through one
 * clamp.
 */
#include <algorithm>
#include <utility>

#include "platform/ui.h"

namespace engine {

void Dropdown::SetValue(int value) {
    int old = value_;
    SetValueWithoutNotify(value);
    if (value_ != old && onValueChanged) onValueChanged(value_);
}

void Dropdown::SetValueWithoutNotify(int value) {
    int last = static_cast<int>(options_.size()) - 1;
    // With three options, 7 becomes 2; an empty list gives 0.
    value_ = last < 0 ? 0 : std::clamp(value, 0, last);
}

void Dropdown::SetOptions(std::vector<std::string> options) {
    options_ = std::move(options);
    SetValueWithoutNotify(value_);
}

void Dropdown::Press(Vec2 point) {
    if (!interactable() || options_.empty()) return;
    const auto* rect = object().GetComponent<RectTransform>();
    const bool back = rect && point.x < rect->ScreenRect().Center().x;
    // Stepping past either end is clamped back to the same value, so no callback fires.
    SetValue(value_ + (back ? -1 : 1));
}

}  // namespace engine
