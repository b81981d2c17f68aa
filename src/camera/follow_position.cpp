/*
 * Copies the target's position onto its object; rotation stays untouched.
 */
#include "camera/follow_position.h"

using namespace engine;

void FollowPosition::LateUpdate() {
    if (target) object().SetPosition(target->position());
}
