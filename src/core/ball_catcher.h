#pragma once
// Shows a ball in a fielder's hands for a while after the catching animation reaches it.
#include "platform/scene.h"

class BallCatcher : public engine::Behaviour {
public:
    BallCatcher();
    void CatchBall();
    void CloseBall();

    engine::SceneObject* inBall = nullptr;

    static constexpr float kHoldSeconds = 2.5f;
};
