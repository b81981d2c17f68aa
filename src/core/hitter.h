#pragma once
// Carried by some scenes; it has no behaviour of its own.
#include "platform/animation.h"
#include "platform/scene.h"

class Hitter : public engine::Behaviour {
private:
    // Kept for the scene that carries it; nothing reads it.
    engine::Animator* anim = nullptr;
};
