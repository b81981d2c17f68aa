/*
 * Only the height eases toward its goal; the horizontal place is set outright on each late update.
 */
#include "camera/smooth_follow.h"

#include <cmath>

#include "platform/time.h"

using namespace engine;

void SmoothFollow::LateUpdate() {
    if (!target) return;
    SceneObject& self = object();
    const Vec3 goal = target->position();
    const float wantedHeight = goal.y + height;
    const float newHeight = Lerp(self.position().y, wantedHeight, heightDamping * time().deltaTime());
    const float a = glm::radians(followAngle);
    // At angle 0 this is `distance` toward negative z from the target.
    Vec3 placed = goal - distance * Vec3(std::sin(a), 0.0f, std::cos(a));
    placed.y = newHeight;
    self.SetPosition(placed);
    self.LookAt(goal);
}
