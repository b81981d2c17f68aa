/*
 * Copies position only; rotation is untouched, and without a target nothing moves.
 */
#include "camera/follow_position.h"

using namespace engine;

void FollowPosition::Update() {
    if (target) object().SetPosition(target->position());
}
