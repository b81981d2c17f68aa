#pragma once
// Holds its object at the height it started at, whatever moves it.
#include "platform/scene.h"

class temp : public engine::Behaviour {
public:
    void Start() override;
    void Update() override;

    float zemin = 0.0f;
};
