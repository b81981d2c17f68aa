#pragma once
// Starts a hitting animation when anything enters its volume.
#include "platform/animation.h"
#include "platform/scene.h"

class StartAnim : public engine::Behaviour {
public:
    void OnTriggerEnter(engine::SceneObject& other) override;

    engine::Animator* hitter = nullptr;
};
