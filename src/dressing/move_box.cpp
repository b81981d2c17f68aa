#include "dressing/move_box.h"

#include "platform/time.h"

using namespace engine;

namespace {

// Equal to within a hundred-thousandth of a unit, as engines compare positions.
bool Approximately(Vec3 a, Vec3 b) {
    const Vec3 d = a - b;
    return glm::dot(d, d) < 1e-10f;
}

}  // namespace

void MoveBox::Update() {
    SceneObject* goal = isTouch ? two : one;
    if (!goal) return;
    SceneObject& self = object();
    self.SetPosition(MoveTowards(self.position(), goal->position(), speed * time().deltaTime()));
    if (Approximately(self.position(), goal->position())) isTouch = !isTouch;
}
