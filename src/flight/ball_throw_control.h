#pragma once
// Starts a scripted throw: 0.2 s after ThrowBall the follower starts flying the ball and the
// match camera switches to it, as at a bowler's release. R restarts the game (development key).
#include "platform/scene.h"

class CameraController;
class ParabolaController;

class BallThrowControl : public engine::Behaviour {
public:
    void Update() override;
    // Bound in the scene.
    void ThrowBall();

    CameraController* cameraController = nullptr;
    ParabolaController* parabolaController = nullptr;

    // Scaled seconds from ThrowBall to the flight and the camera change.
    static constexpr float kWait = 0.2f;

private:
    void Example();
};
