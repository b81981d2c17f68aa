#pragma once
// Throws the ball onto a target spot on a ballistic arc; the bowler's launcher in play.
#include "flight/launch_data.h"
#include "platform/physics.h"
#include "platform/scene.h"

class BallLauncher : public engine::Behaviour {
public:
    // Sets the world gravity, turns the ball's gravity on and, when the arc has a solution,
    // gives the ball its launch velocity.
    void Launch(engine::SceneObject* target);
    LaunchData CalculateLaunchData() const;

    float gravity = -2.0f;
    engine::Rigidbody* ball = nullptr;
    float h = 5.0f;

private:
    engine::SceneObject* target = nullptr;
};
