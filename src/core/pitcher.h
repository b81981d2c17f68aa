#pragma once
// Keeps its object facing a target.
#include "platform/scene.h"

class Pitcher : public engine::Behaviour {
public:
    void Update() override;

    engine::SceneObject* target = nullptr;
};
