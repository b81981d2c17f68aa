/*
 * Copies the shared state of StaticManager and the current mode's manager into one value, so the
 * caller holds a snapshot that later deliveries do not change.
 */
#include "modes/match_status.h"

#include "core/game_manager.h"
#include "modes/challenge_manager.h"
#include "modes/quick_match_manager.h"

MatchStatus CurrentMatchStatus() {
    MatchStatus s;
    s.flow = StaticManager::isPaused;
    s.mode = StaticManager::gameMode;
    s.deliveries = StaticManager::numOfPlayedBalls;
    const GameManager* game = StaticManager::gameManager;
    // The last result is copied whatever the mode, and stays empty until there is one.
    if (game && game->results.last()) s.lastResult = *game->results.last();
    if (s.mode == kQuickMatch && StaticManager::quickMatchManager) {
        const QuickMatchManager& match = *StaticManager::quickMatchManager;
        // A mode's manager alone does not count as a match: the game manager must be registered
        // too. The totals are filled in either way.
        s.inMatch = game != nullptr;
        s.runs = match.totalRun;
        s.wickets = match.outPlayerNum;
        s.target = match.targetRun;
    } else if (s.mode == kChallenge && StaticManager::challengeManager) {
        const ChallengeManager& challenge = *StaticManager::challengeManager;
        s.inMatch = game != nullptr;
        s.runs = challenge.totalRun;
        s.wickets = challenge.outPlayerNum;
    }
    return s;
}
