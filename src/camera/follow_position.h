#pragma once
// Puts its object exactly where the target is, every frame: after the frame's other routines have
// moved the target (made after them, after their late routines too).
#include "platform/scene.h"

class FollowPosition : public engine::Behaviour {
public:
    // It moves only something drawn.
    static constexpr bool kDrawnOnly = true;
    void LateUpdate() override;

    engine::SceneObject* target = nullptr;
};
