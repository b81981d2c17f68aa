/*
 * Turns a press or drag across the widget's width into a value between two limits, and reports it
 * only if it changed.
 */
#include <algorithm>

#include "platform/ui.h"

namespace engine {

namespace {

// Accepts the limits in either order: 12 between 10 and 0 gives 10.
float Clamp(float value, float a, float b) {
    return std::min(std::max(value, std::min(a, b)), std::max(a, b));
}

}  // namespace

void Slider::SetValue(float value) {
    float old = value_;
    SetValueWithoutNotify(value);
    if (value_ != old && onValueChanged) onValueChanged(value_);
}

void Slider::SetValueWithoutNotify(float value) { value_ = Clamp(value, min_, max_); }

void Slider::Drag(Vec2 point) { Press(point); }

void Slider::Press(Vec2 point) {
    if (!interactable()) return;
    auto* rect = object().GetComponent<RectTransform>();
    if (!rect) return;
    Rect r = rect->ScreenRect();
    float t = r.width > 0.0f ? Clamp((point.x - r.x) / r.width, 0.0f, 1.0f) : 0.0f;
    // With limits 10 and 20, a press a quarter of the way across gives 12.5.
    SetValue(min_ + t * (max_ - min_));
}

}  // namespace engine
