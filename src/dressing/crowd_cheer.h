#pragma once
// The crowd on its feet for a boundary: everyone rises a little and a wave runs round the stands
// for a few seconds, then they sit down again. Drawn only.
#include <vector>

#include "platform/render.h"
#include "platform/scene.h"

class CrowdCheer : public engine::Behaviour {
public:
    static constexpr bool kDrawnOnly = true;
    std::vector<engine::CrowdRenderer*> crowds;
    float seconds = 4.0f;
    // Radians a second the crest travels round the ground.
    float waveSpeed = 2.4f;

    // Starts a cheer (again from the start if one is on). At a `lift` of 1 they are all up on
    // their feet for `seconds`; less lifts them part of the way, for a shorter while.
    void Cheer(float lift = 1.0f);
    void Update() override;
    bool cheering() const { return elapsed_ >= 0.0f; }

private:
    // Seconds into the cheer, or below 0 when there is none.
    float elapsed_ = -1.0f;
    float lift_ = 1.0f;
    float lasting_ = 0.0f;
};
