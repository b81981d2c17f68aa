#include "ui/locked_challenge_hint.h"

#include <algorithm>
#include <cmath>

#include "core/static_manager.h"
#include "platform/time.h"
#include "ui/menu_manager.h"

using namespace engine;

std::string LockedChallengeHint::Message(int index, int completed) {
    // Entries 0 to completed + kOpenAtStart - 1 are open; each further win opens one more.
    const int needed = std::max(1, index - (MenuManager::kOpenAtStart - 1) - completed);
    return "Win " + std::to_string(needed) + (needed == 1 ? " more challenge" : " more challenges") +
           " to open challenge " + std::to_string(index + 1) + ".";
}

void LockedChallengeHint::Refuse(int index, SceneObject* tile) {
    const int completed = StaticManager::goldenIndexes ? StaticManager::goldenIndexes->Count() : 0;
    if (caption) caption->SetText(Message(index, completed));
    if (panel) panel->SetActive(true);
    shownTime_ = showSeconds;
    StopShake();
    shaking_ = tile ? tile->GetComponent<RectTransform>() : nullptr;
    if (shaking_) {
        restOffset_ = shaking_->def().offset;
        shakeTime_ = shakeSeconds;
    }
}

void LockedChallengeHint::Update() {
    // Real time: the menu may be reached with the game's time scale still slowed.
    const float dt = time().unscaledDeltaTime();
    if (shownTime_ > 0.0f) {
        shownTime_ -= dt;
        if (shownTime_ <= 0.0f && panel) panel->SetActive(false);
    }
    if (!shaking_) return;
    shakeTime_ -= dt;
    if (shakeTime_ <= 0.0f) {
        StopShake();
        return;
    }
    // Three quick swings that die away, the way a locked door rattles.
    const float t = 1.0f - shakeTime_ / shakeSeconds;
    const float swing = std::sin(t * 6.0f * 3.14159265f) * (1.0f - t) * shakeWidth;
    shaking_->def().offset = restOffset_ + Vec2{swing, 0.0f};
}

void LockedChallengeHint::StopShake() {
    if (shaking_) shaking_->def().offset = restOffset_;
    shaking_ = nullptr;
    shakeTime_ = 0.0f;
}
