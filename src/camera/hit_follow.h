#pragma once
// Hands the match camera from its fixed delivery offset to a smoothed chase of the ball once the
// ball is hit, and back when the next delivery resets the ball.
#include "platform/scene.h"

class Ball;
class CameraController;
class CameraFollow;

class HitFollow : public engine::Behaviour {
public:
    void Update() override;

    Ball* ball = nullptr;
    CameraController* controller = nullptr;
    // Disabled until a hit; it glides the camera after the ball.
    CameraFollow* follow = nullptr;

private:
    bool chasing = false;
};
