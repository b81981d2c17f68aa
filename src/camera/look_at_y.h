#pragma once
// Turns its object about the vertical axis toward a target, staying level.
#include "platform/scene.h"

class LookAtY : public engine::Behaviour {
public:
    // Only the figure's facing changes: nothing in play reads it.
    static constexpr bool kDrawnOnly = true;
    void Update() override;

    engine::SceneObject* target = nullptr;
};
