#include <algorithm>

#include "platform/render.h"

namespace engine {

namespace {
// The shortest scaled frame planned for: a slowed ball at a high frame rate.
constexpr float kShortestFrame = 0.001f;
}  // namespace

void TrailRenderer::Sample(float deltaTime) {
    // While time stands still the streak stands still too, instead of piling up copies of
    // the same point every frame.
    if (deltaTime <= 0.0f) return;
    ReservePoints(deltaTime);
    for (Point& p : points_) p.age += deltaTime;
    points_.erase(
        std::remove_if(points_.begin(), points_.end(), [this](const Point& p) { return p.age > lifetime; }),
        points_.end());
    if (emitting) points_.push_back({object().position(), 0.0f});
}

void TrailRenderer::ReservePoints(float deltaTime) {
    // One point a frame lives `lifetime`: room for all of them at once, rather than a little
    // more each time the ball slows down.
    const float shortest = deltaTime > 0.0f ? std::min(deltaTime, kShortestFrame) : kShortestFrame;
    const auto needed = static_cast<std::size_t>(lifetime / shortest) + 2;
    if (points_.capacity() < needed) points_.reserve(needed);
}

}  // namespace engine
