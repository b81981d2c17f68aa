#include "core/pitch_spot.h"

#include <algorithm>

#include "platform/render.h"
#include "platform/time.h"

using namespace engine;

void PitchSpot::Start() {
    if (marker) marker->SetActive(false);
}

void PitchSpot::OnCollisionEnter(SceneObject& other) {
    // The first bounce of a delivery: the one that sends the ball on to the stumps.
    if (!marker || !other.CompareTag("FirstTarget") || marked_) return;
    const Vec3 at = object().position();
    marker->SetPosition({at.x, 0.012f, at.z});
    marker->SetActive(true);
    left_ = seconds;
    marked_ = true;
}

void PitchSpot::Update() {
    if (!marker) return;
    // A new delivery (the ball back in the hand) may mark again.
    if (object().parent() != nullptr) marked_ = false;
    if (!marker->activeSelf()) return;
    left_ -= time().deltaTime();
    if (left_ <= 0.0f) {
        marker->SetActive(false);
        return;
    }
    // Full size for the first half, then shrinking away.
    const float scale = std::min(1.0f, left_ / (0.5f * seconds));
    if (auto* disc = marker->GetComponent<MeshRenderer>()) disc->SetSize({2 * radius * scale, 0.01f, 2 * radius * scale});
}
