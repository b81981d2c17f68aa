#pragma once
// A release by push toward a fixed target, which also turns the match camera onto the ball.
// Both operations are called by events of the carrying figure's animation.
#include "platform/scene.h"

class CameraController;

class Pitcher_Anim : public engine::Behaviour {
public:
    Pitcher_Anim();
    void BallParentChange();
    void ActiveApplyRootMotion();

    CameraController* cameraController = nullptr;
    engine::SceneObject* ball = nullptr;
    engine::SceneObject* target = nullptr;
    float speedForce = 50.0f;
};
