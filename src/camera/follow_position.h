#pragma once
// Puts its object exactly where the target is, every frame.
#include "platform/scene.h"

class FollowPosition : public engine::Behaviour {
public:
    void Update() override;

    engine::SceneObject* target = nullptr;
};
