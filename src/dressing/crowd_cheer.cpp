#include "dressing/crowd_cheer.h"

#include <algorithm>

#include "platform/time.h"

using namespace engine;

void CrowdCheer::Cheer() { elapsed_ = 0.0f; }

void CrowdCheer::Update() {
    if (elapsed_ < 0.0f) return;
    // Wall time: a result comes in as the match stops its clock until the next tap.
    elapsed_ += time().unscaledDeltaTime();
    const bool over = elapsed_ >= seconds;
    // Up in half a second, down over the last second.
    const float up = over ? 0.0f : std::clamp(std::min(elapsed_ / 0.5f, (seconds - elapsed_) / 1.0f), 0.0f, 1.0f);
    for (CrowdRenderer* crowd : crowds) {
        crowd->cheer = up;
        crowd->waveBearing = elapsed_ * waveSpeed;
    }
    if (over) elapsed_ = -1.0f;
}
