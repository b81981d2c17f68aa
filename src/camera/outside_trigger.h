#pragma once
// On a moving object: the camera stops following once this object enters an "outsideTrigger".
#include "platform/scene.h"

class CameraController;

class OutsideTrigger : public engine::Behaviour {
public:
    void OnTriggerEnter(engine::SceneObject& other) override;

    CameraController* cameraController = nullptr;
};
