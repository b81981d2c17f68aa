#pragma once
// Keeps its object at a fixed distance and compass direction from a target, settling on a
// height above it, and aims it at the target. Runs after every frame update, so the target has
// already moved.
#include "platform/scene.h"

class SmoothFollow : public engine::Behaviour {
public:
    void LateUpdate() override;

    float followAngle = 0.0f;
    engine::SceneObject* target = nullptr;
    float distance = 10.0f;
    float height = 5.0f;
    float heightDamping = 2.0f;
};
