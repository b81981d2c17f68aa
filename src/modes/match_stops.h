#pragma once
// The stops a match makes, alike in the quick match and the challenge.
#include <string>

#include "platform/log.h"
#include "platform/time.h"

namespace match_stops {

// Shows the scorecard and freezes play until the next tap starts a delivery.
void WaitForTap(engine::Time& time);
// Hides the HUD, shows the game-over menu with its `caption` ("WinText", "LoseText", ...) and
// stops play for good. A caption the scene lacks is logged and the match ends all the same.
void EndMatch(engine::Time& time, engine::Log& log, const std::string& caption);

}  // namespace match_stops
