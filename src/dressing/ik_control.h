#pragma once
// Pulls the character's right hand fully onto the ball in each inverse-kinematics pass.
#include "platform/animation.h"

class IKControl : public engine::Behaviour {
public:
    // It moves only the drawn hand: the ball rides on the bowler's carrier, not in the hand.
    static constexpr bool kDrawnOnly = true;
    void Start() override;
    void OnAnimatorIK(int layer) override;

    engine::SceneObject* ball = nullptr;
    // Reach only while the ball hangs below this character (until it is let go), instead of
    // stretching after it across the ground.
    bool onlyWhileHeld = false;

protected:
    engine::Animator* anim = nullptr;
};
