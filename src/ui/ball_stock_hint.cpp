/*
 * Reads the stock every frame and sets the caption and button to match it.
 */
#include "ui/ball_stock_hint.h"

#include "ui/ui_controller.h"

void BallStockHint::Update() {
    if (!stock) return;
    const int balls = stock->ballCount();
    if (caption) caption->SetText(balls >= UIController::kFullStock ? "FULL" : "+1/MIN");
    if (useButton) useButton->SetInteractable(balls > 1);
}
