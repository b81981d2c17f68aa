/*
 * Decides in each pass whether to reach, then sets the hand's weight and goal.
 */
#include "dressing/ik_control.h"

using namespace engine;

namespace {

// The walk starts at the parent, so an object is not below itself.
bool IsBelow(const SceneObject* child, const SceneObject* ancestor) {
    for (const SceneObject* p = child->parent(); p; p = p->parent())
        if (p == ancestor) return true;
    return false;
}

}  // namespace

void IKControl::Start() { anim = object().GetComponent<Animator>(); }

void IKControl::OnAnimatorIK(int /*layer*/) {
    if (!anim || !ball) return;
    const bool reach = !onlyWhileHeld || IsBelow(ball, &object());
    // A weight of 0 lets go of the hand.
    anim->SetIKPositionWeight(IKGoal::RightHand, reach ? 1.0f : 0.0f);
    if (reach) anim->SetIKPosition(IKGoal::RightHand, ball->position());
}
