#pragma once
// Opens a menu screen once the menu has started (after the stars and open challenges are set up,
// so it is created last): a player back from a challenge lands on the challenge grid, not the title.
#include <functional>

#include "platform/scene.h"

class OpeningScreen : public engine::Behaviour {
public:
    void Start() override {
        if (open) open();
    }

    std::function<void()> open;
};
