#pragma once
// Marks, for a moment, where the ball pitched: a pale disc on the pitch at the first bounce of
// each delivery, shrinking away over about a second. Only drawn.
#include "platform/scene.h"

class PitchSpot : public engine::Behaviour {
public:
    static constexpr bool kDrawnOnly = true;
    // The disc, drawn flat on the pitch; hidden between bounces.
    engine::SceneObject* marker = nullptr;
    float radius = 0.9f;
    // Scaled seconds the mark stays.
    float seconds = 1.0f;

    void Start() override;
    void Update() override;
    void OnCollisionEnter(engine::SceneObject& other) override;

private:
    float left_ = 0.0f;
    bool marked_ = false;
};
