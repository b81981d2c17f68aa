#pragma once
// The running match in a few numbers, for whatever reports on it from outside the scene: the web
// page's status, the simulator, tests. Read-only; it changes nothing.
#include <optional>

#include "core/delivery_result.h"
#include "core/static_manager.h"

struct MatchStatus {
    // A match scene is loaded: its delivery cycle and its mode's manager are registered.
    bool inMatch = false;
    MatchFlow flow = kRunning;
    GameMode mode = kQuickMatch;
    // The mode's totals, the delivery that decided the match included.
    int runs = 0;
    int wickets = 0;
    // Deliveries the mode counted (StaticManager::numOfPlayedBalls).
    int deliveries = 0;
    // The quick match's target; 0 in a challenge.
    int target = 0;
    std::optional<DeliveryResult> lastResult;
};

MatchStatus CurrentMatchStatus();
