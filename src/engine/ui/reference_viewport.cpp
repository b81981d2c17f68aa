#include "engine/ui/reference_viewport.h"

#include <algorithm>

namespace engine {

ReferenceViewport ReferenceViewport::Fit(float windowWidth, float windowHeight) {
    ReferenceViewport v;
    if (windowWidth <= 0.0f || windowHeight <= 0.0f) return v;
    v.scale = std::min(windowWidth / kReferenceWidth, windowHeight / kReferenceHeight);
    v.offset = {(windowWidth - kReferenceWidth * v.scale) * 0.5f,
                (windowHeight - kReferenceHeight * v.scale) * 0.5f};
    return v;
}

}  // namespace engine
