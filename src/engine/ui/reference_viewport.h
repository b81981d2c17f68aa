#pragma once
// The one mapping between the 1920x1080 reference layout and a window of any size, used by the
// renderer to draw widgets and by the window's input to put the pointer on them.
#include "platform/maths.h"
#include "platform/ui.h"

namespace engine {

// The reference layout scaled uniformly until it fills the window along one side; along the
// other the screen runs on to the window's edge (`screen`, the UI's screenSize), so the whole
// window is layout: text is never stretched and edge-anchored widgets sit on the real edges.
struct ReferenceViewport {
    float scale = 1.0f;
    // The window in reference pixels: at least 1920x1080, exactly that at 16:9.
    Vec2 screen{kReferenceWidth, kReferenceHeight};
    static ReferenceViewport Fit(float windowWidth, float windowHeight);
    Vec2 ToReference(Vec2 windowPoint) const { return windowPoint / scale; }
    Vec2 ToWindow(Vec2 referencePoint) const { return referencePoint * scale; }
};

}  // namespace engine
