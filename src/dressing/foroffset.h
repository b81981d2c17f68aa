#pragma once
// Scrolls its object's own texture sideways with the game clock (still while time is stopped).
#include "platform/render.h"

class Foroffset : public engine::Behaviour {
public:
    static constexpr bool kDrawnOnly = true;
    void Start() override;
    void Update() override;

private:
    float scrollSpeed = 0.075f;
    engine::MeshRenderer* rend = nullptr;
};
