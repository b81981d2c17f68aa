#include "dressing/path_follower.h"

#include "platform/time.h"

using namespace engine;

void PathFollower::Update() {
    if (t >= static_cast<int>(wayPoints.size())) return;
    SceneObject& self = object();
    const Vec3 goal = wayPoints[static_cast<size_t>(t)]->position();
    self.SetPosition(MoveTowards(self.position(), goal, speed * time().deltaTime()));
    // Within a unit is close enough: corners are cut rather than stopped at.
    if (glm::length(goal - self.position()) < 1.0f) ++t;
}
