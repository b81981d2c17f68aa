#include "engine/ui/reference_viewport.h"

#include <algorithm>

namespace engine {

ReferenceViewport ReferenceViewport::Fit(float windowWidth, float windowHeight) {
    ReferenceViewport v;
    if (windowWidth <= 0.0f || windowHeight <= 0.0f) return v;
    v.scale = std::min(windowWidth / kReferenceWidth, windowHeight / kReferenceHeight);
    // The side that limits the scale is the reference side exactly, never a rounding short of it.
    v.screen = {std::max(kReferenceWidth, windowWidth / v.scale), std::max(kReferenceHeight, windowHeight / v.scale)};
    return v;
}

}  // namespace engine
