#pragma once
// The bowler: releases the ball onto a random pitch spot, then at the bounce sends it on toward
// a random point around the stumps.
#include <vector>

#include "platform/physics.h"
#include "platform/scene.h"

class Thrower : public engine::Behaviour {
public:
    Thrower();
    void Start() override;
    void Update() override;

    void ThrowInvoke();
    // The release, called by the throw animation.
    void Throw();
    // The second leg, at the first bounce of a delivery.
    void Throw2(engine::Rigidbody* ball);

    engine::SceneObject* targetsParent = nullptr;
    engine::SceneObject* targetsParent2 = nullptr;
    engine::Rigidbody* ball = nullptr;

private:
    std::vector<engine::SceneObject*> targets_Floor;
    std::vector<engine::SceneObject*> targets_Wickets;
};
