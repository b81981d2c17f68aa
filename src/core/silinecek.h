#pragma once
// Sets the batter's swing speed as the ball passes, unless the player has already pressed.
#include "platform/scene.h"

class silinecek : public engine::Behaviour {
public:
    void OnTriggerEnter(engine::SceneObject& other) override;

    float animSpeed = 1.0f;
};
