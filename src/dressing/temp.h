#pragma once
// Holds its object at the height it started at, whatever moves it.
#include "platform/scene.h"

class temp : public engine::Behaviour {
public:
    static constexpr bool kDrawnOnly = true;
    void Start() override;
    void Update() override;

    float zemin = 0.0f;
};
