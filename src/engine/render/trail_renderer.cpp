#include <algorithm>

#include "platform/render.h"

namespace engine {

void TrailRenderer::Sample(float deltaTime) {
    // While time stands still the streak stands still too, instead of piling up copies of
    // the same point every frame.
    if (deltaTime <= 0.0f) return;
    for (Point& p : points_) p.age += deltaTime;
    points_.erase(
        std::remove_if(points_.begin(), points_.end(), [this](const Point& p) { return p.age > lifetime; }),
        points_.end());
    if (emitting) points_.push_back({object().position(), 0.0f});
}

}  // namespace engine
