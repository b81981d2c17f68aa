#pragma once
// Beside the menu's ball stock: how it refills ("+1/MIN", or "FULL" at a full stock), and the
// spending control greyed out at the last ball, which is never spent.
#include "platform/scene.h"
#include "platform/ui.h"

class UIController;

class BallStockHint : public engine::Behaviour {
public:
    void Update() override;

    const UIController* stock = nullptr;
    engine::Text* caption = nullptr;
    engine::Button* useButton = nullptr;
};
