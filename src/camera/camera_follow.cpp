#include "camera/camera_follow.h"

#include "platform/time.h"

using namespace engine;

void CameraFollow::FixedUpdate() {
    if (!target) return;
    SceneObject& self = object();
    self.SetPosition(
        SmoothDamp(self.position(), target->position() + offSet, velocity, timeToReach, time().deltaTime()));
}
