#pragma once
// The match camera: follows an object at a world offset, turns toward it and can watch the ball,
// each switched by a flag that the delivery and the scene flip.
#include "platform/scene.h"

class CameraController : public engine::Behaviour {
public:
    // It moves only the camera, which nothing in play reads.
    static constexpr bool kDrawnOnly = true;
    void Start() override;
    void Update() override;

    // The ball becomes the followed object and the horizontal turn toward it starts.
    void ChangeTarget();
    // Drops the follow offset by 8; cumulative until InitialCamera.
    void ChangeValues();
    // Stays where it is and watches the ball.
    void CameraStop();
    // Offsets and flags back to their values at the first frame; the followed object stays.
    void InitialCamera();

    float speed = 5.0f;
    float camX = 0.0f;
    float camY = 0.0f;
    float camZ = 0.0f;
    engine::SceneObject* target = nullptr;
    engine::SceneObject* targetBall = nullptr;
    bool isFollow = true;
    bool lookAtBall = false;

private:
    float initalCamX = 0.0f;
    float initalCamY = 0.0f;
    float initalCamZ = 0.0f;
    bool initalIsFollow = false;
    bool initalLookaAtBall = false;
    bool initalTemp = false;
    bool temp = false;
};
