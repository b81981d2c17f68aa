#pragma once
// With the leg-before-wicket option on, brakes the ball hard in its volume for a second.
#include "platform/physics.h"
#include "platform/scene.h"

class LBWStopper : public engine::Behaviour {
public:
    LBWStopper();
    void OnTriggerEnter(engine::SceneObject& other) override;
    // Lets the braked ball go again.
    void InvoDrager();

    static constexpr float kBrakeDrag = 10.0f;
    static constexpr float kReleasedDrag = 0.1f;

private:
    engine::Rigidbody* myRb = nullptr;
};
