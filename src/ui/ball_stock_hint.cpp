/*
 * Each frame greys the USE button at the last ball and writes the caption: the spending notice
 * while its timer runs, otherwise the refill countdown.
 */
#include "ui/ball_stock_hint.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/time.h"
#include "ui/ui_controller.h"

std::string BallStockHint::Caption(int balls, float seconds, int coming) {
    if (balls >= UIController::kFullStock) return "FULL";
    // A clock set back: nothing comes until it has passed the last ball use by a minute.
    if (coming <= 0) return "WAIT";
    // Rounded up, so 271.2 seconds reads 4:32 and 0:00 appears only when no time is left.
    const int whole = static_cast<int>(std::ceil(std::max(seconds, 0.0f)));
    char text[32];
    std::snprintf(text, sizeof text, "+%d IN %d:%02d", coming, whole / 60, whole % 60);
    return text;
}

void BallStockHint::Spent() { spentLeft_ = spentSeconds; }

void BallStockHint::Show(const std::string& text) {
    // The label is touched only when its text changes.
    if (caption && caption->text() != text) caption->SetText(text);
}

void BallStockHint::Update() {
    if (!stock) return;
    const int balls = stock->ballCount();
    if (useButton) useButton->SetInteractable(balls > 1);
    // The button above stays current while the notice holds back the countdown.
    if (spentLeft_ > 0.0f) {
        spentLeft_ -= time().deltaTime();
        Show("-1 BALL");
        return;
    }
    Show(Caption(balls, stock->secondsToNextCheck(), stock->BallsAtNextCheck()));
}
