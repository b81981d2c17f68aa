/*
 * Each stop sets the shared pause state, then zeroes the time scale; ending records the verdict on
 * the card first.
 */
#include "modes/match_stops.h"

#include "core/static_manager.h"

namespace match_stops {

void WaitForTap(engine::Time& time) {
    StaticManager::isPaused = kWaitingForTap;
    time.SetTimeScale(0.0f);
}

void EndMatch(engine::Time& time, Scorecard& card, Scorecard::Verdict verdict) {
    card.Decide(verdict);
    StaticManager::isPaused = kMatchOver;
    time.SetTimeScale(0.0f);
}

}  // namespace match_stops
