#pragma once
// One delivery's result, made once by the delivery cycle when it reports and handed, unchanged,
// to everything that follows the match (see MatchResults).
#include <optional>

#include "core/delivery_timing.h"
#include "core/point.h"
#include "core/static_manager.h"

// Why a delivery is out.
enum class OutCause : int {
    None = 0,
    // No button was pressed: the ball went on and knocked the stumps over.
    Unplayed = 1,
    // A press outside every scoring zone, too early or too late.
    Mistimed = 2,
};

struct DeliveryResult {
    Point zone = Point::Zero;
    // 1, 2, 3, 4 or 6; 0 for an out.
    int runs = 0;
    bool out = false;
    OutCause cause = OutCause::None;
    // Scaled game time of the hit button's press; negative when no button was pressed.
    double pressTime = -1.0;
    // The time scale the delivery was bowled at: 1, or the fast ball's.
    float timeScale = 1.0f;
    // The delivery's place in the match: over 0 is the first, ballInOver runs 1 to 6, and
    // delivery counts from 1 (the match-deciding one included, which a quick match leaves uncounted).
    int over = 0;
    int ballInOver = 1;
    int delivery = 1;
    GameMode mode = kQuickMatch;

    // How far the press was from the middle of the "6" window, scaled ms (negative: early);
    // none without a press.
    std::optional<double> offsetMs;
    // For an out, what beat the batter.
    std::optional<MissReason> because;
    // This delivery was the over's fast ball.
    bool fastBall = false;

    bool pressed() const { return pressTime >= 0.0; }
};
