#pragma once
// On a trigger volume: the camera stops watching the ball once the ball leaves the volume.
#include "platform/scene.h"

class CameraController;

class OutTrigger : public engine::Behaviour {
public:
    void OnTriggerExit(engine::SceneObject& other) override;

    CameraController* cameraController = nullptr;
};
