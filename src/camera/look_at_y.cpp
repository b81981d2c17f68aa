#include "camera/look_at_y.h"

#include <algorithm>

#include "platform/time.h"

using namespace engine;

void LookAtY::Update() {
    if (!target) return;
    SceneObject& self = object();
    Vec3 direction = target->position() - self.position();
    direction.y = 0.0f;
    // Straight above or below there is no heading to face: keep the current rotation.
    if (direction == Vec3(0.0f)) return;
    // At most the whole way in a frame: a long frame (a slow phone) must not swing past the target.
    const float turn = std::min(1.0f, 50.0f * time().deltaTime());
    self.SetRotation(Slerp(self.rotation(), LookRotation(direction), turn));
}
