#pragma once
// Drives the batter's animator for the delivery cycle and the ball.
#include "platform/animation.h"
#include "platform/scene.h"

class Batter : public engine::Behaviour {
public:
    void Start() override;
    // The swing.
    void Hit();
    // Back to the stance.
    void StopAnim();

private:
    engine::Animator* _anim = nullptr;
};
