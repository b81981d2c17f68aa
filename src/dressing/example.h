#pragma once
// Swings its object 20 units along x and back, 4 s each way, for ever.
#include "platform/scene.h"

class Example : public engine::Behaviour {
public:
    void Start() override;

private:
    float distance = 0.0f;
};
