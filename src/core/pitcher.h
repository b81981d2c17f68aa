#pragma once
// Keeps its object facing a target: a head turned to the ball, which nothing in play reads.
#include "platform/scene.h"

class Pitcher : public engine::Behaviour {
public:
    static constexpr bool kDrawnOnly = true;
    void Update() override;

    engine::SceneObject* target = nullptr;
};
