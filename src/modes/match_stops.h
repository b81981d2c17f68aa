#pragma once
// The stops a match makes, alike in the quick match and the challenge. They move the match flow;
// the HUD follows it (the table while waiting, the end panel once the match is decided).
#include "modes/scorecard.h"
#include "platform/time.h"

namespace match_stops {

// Freezes play until the next tap starts a delivery.
void WaitForTap(engine::Time& time);
// Writes the verdict on the card and stops play for good.
void EndMatch(engine::Time& time, Scorecard& card, Scorecard::Verdict verdict);

}  // namespace match_stops
