#pragma once
// On a screen of level buttons, opens each button whose predecessor shows its completion marker
// (its child 1). Nothing is ever closed.
#include <vector>

#include "platform/scene.h"

class LevelOpener : public engine::Behaviour {
public:
    static constexpr int kSlots = 30;

    void Starts();

    std::vector<engine::SceneObject*> buttons = std::vector<engine::SceneObject*>(kSlots, nullptr);
};
