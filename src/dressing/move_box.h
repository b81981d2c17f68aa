#pragma once
// Goes to `one`, then shuttles between `two` and `one` for ever, chasing them if they move.
#include "platform/scene.h"

class MoveBox : public engine::Behaviour {
public:
    static constexpr bool kDrawnOnly = true;
    void Update() override;

    engine::SceneObject* one = nullptr;
    engine::SceneObject* two = nullptr;
    float speed = 5.0f;

private:
    bool isTouch = false;
};
