#pragma once
// Turns its object about the vertical axis toward a target, staying level.
#include "platform/scene.h"

class LookAtY : public engine::Behaviour {
public:
    void Update() override;

    engine::SceneObject* target = nullptr;
};
