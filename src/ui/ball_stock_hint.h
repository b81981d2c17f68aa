#pragma once
// Beside the menu's ball stock: when it next grows and by how much ("+1 IN 4:32", counting down to
// the refill check, the only moment it grows), or "FULL"; what a tap on USE did ("-1 BALL"); and
// the spending control greyed out at the last ball, which is never spent.
#include <string>

#include "platform/scene.h"
#include "platform/ui.h"

class UIController;

class BallStockHint : public engine::Behaviour {
public:
    void Update() override;
    // The player just spent a ball: the caption says so for a moment.
    void Spent();

    // The caption for a stock of `balls`, `seconds` before a check that brings `coming` balls.
    static std::string Caption(int balls, float seconds, int coming);

    const UIController* stock = nullptr;
    engine::Text* caption = nullptr;
    engine::Button* useButton = nullptr;
    float spentSeconds = 2.0f;

private:
    void Show(const std::string& text);
    float spentLeft_ = 0.0f;
};
