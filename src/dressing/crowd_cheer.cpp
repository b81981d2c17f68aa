#include "dressing/crowd_cheer.h"

#include <algorithm>

#include "platform/time.h"

using namespace engine;

void CrowdCheer::Cheer(float lift) {
    elapsed_ = 0.0f;
    lift_ = std::clamp(lift, 0.0f, 1.0f);
    lasting_ = seconds * (0.5f + 0.5f * lift_);
}

void CrowdCheer::Update() {
    if (elapsed_ < 0.0f) return;
    // Wall time: a result comes in as the match stops its clock until the next tap.
    elapsed_ += time().unscaledDeltaTime();
    const bool over = elapsed_ >= lasting_;
    // Up in half a second, down over the last second.
    const float up = over ? 0.0f : std::clamp(std::min(elapsed_ / 0.5f, (lasting_ - elapsed_) / 1.0f), 0.0f, 1.0f) * lift_;
    for (CrowdRenderer* crowd : crowds) {
        crowd->cheer = up;
        crowd->waveBearing = elapsed_ * waveSpeed;
    }
    if (over) elapsed_ = -1.0f;
}
