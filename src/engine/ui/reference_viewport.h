#pragma once
// The one mapping between the 1920x1080 reference layout and a window of any size, used by the
// renderer to draw widgets and by the window's input to put the pointer on them.
#include "platform/maths.h"
#include "platform/ui.h"

namespace engine {

// The reference layout scaled uniformly to fit the window and centred in it: text is never
// stretched, and a window of another aspect gets bars on two sides.
struct ReferenceViewport {
    float scale = 1.0f;
    Vec2 offset{0.0f, 0.0f};
    static ReferenceViewport Fit(float windowWidth, float windowHeight);
    Vec2 ToReference(Vec2 windowPoint) const { return (windowPoint - offset) / scale; }
    Vec2 ToWindow(Vec2 referencePoint) const { return referencePoint * scale + offset; }
};

}  // namespace engine
