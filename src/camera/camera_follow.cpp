#include "camera/camera_follow.h"

#include "platform/time.h"

using namespace engine;

// Inside a physics step the frame time is the whole frame's; the glide advances by one step.
void CameraFollow::FixedUpdate() {
    if (!target) return;
    SceneObject& self = object();
    self.SetPosition(SmoothDamp(self.position(), target->position() + offSet, velocity, timeToReach,
                                time().fixedDeltaTime()));
}
