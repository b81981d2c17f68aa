#pragma once
// Answers a press on a challenge that is not open yet: its tile shakes and a caption says how
// many more wins open it (every completed challenge opens the next one in catalogue order).
#include <string>

#include "platform/maths.h"
#include "platform/scene.h"
#include "platform/ui.h"

class LockedChallengeHint : public engine::Behaviour {
public:
    void Update() override;

    // A press on the locked tile of catalogue entry `index`.
    void Refuse(int index, engine::SceneObject* tile);

    // What the caption says for entry `index` with `completed` wins stored (repeats counted).
    static std::string Message(int index, int completed);

    // The caption's panel, shown while the message stands, and its text.
    engine::SceneObject* panel = nullptr;
    engine::Text* caption = nullptr;
    float showSeconds = 2.5f;
    float shakeSeconds = 0.4f;
    // Reference pixels either way.
    float shakeWidth = 12.0f;

private:
    void StopShake();
    engine::RectTransform* shaking_ = nullptr;
    engine::Vec2 restOffset_{0.0f, 0.0f};
    float shakeTime_ = 0.0f;
    float shownTime_ = 0.0f;
};
