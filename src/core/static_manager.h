#pragma once
// Process-wide match state shared by every scene: the registry of the match scene's managers,
// the flags of the delivery in progress, the menu choices and the match-flow state.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "modes/golden_index_list.h"

class GameManager;
class GameUIManager;
class QuickMatchManager;
class ChallengeManager;
class Scorecard;

// Match-flow states held in StaticManager::isPaused.
enum MatchFlow : int { kRunning = 0, kWaitingForTap = 1, kPausedByPlayer = 2, kMatchOver = 3 };

// The running match's mode, held in StaticManager::gameMode. No other value is ever set; with one,
// a delivery's result would reach no mode.
enum GameMode : int { kQuickMatch = 0, kChallenge = 2 };

struct StaticManager {
    // Registry slots. Each manager stores itself on creation and clears its slot when it is
    // destroyed, so no slot outlives its scene.
    static GameManager* gameManager;
    static GameUIManager* gameUIManager;
    static QuickMatchManager* quickMatchManager;
    static ChallengeManager* challengeManager;
    // The running match's card, kept by its mode's manager and drawn by the HUD.
    static const Scorecard* scorecard;

    static bool passHitTrigger;
    static bool isPressed;
    static bool isGone;
    static float timeScale;

    static std::string selectedTeam;
    static int selectedChallengeIndex;
    static MatchFlow isPaused;
    static GameMode gameMode;
    static int numOfPlayedBalls;
    // The seed the next quick match plays on (a match code, a tournament match, a test's seed):
    // the scene's random numbers start again from it, so the seed and the side give the whole
    // match. Taken by that match. When unset, `freshMatchSeed` (if any) gives one; when neither
    // is, the match plays on from where the random numbers stand and has no code.
    static std::optional<unsigned> nextMatchSeed;
    static std::function<unsigned()> freshMatchSeed;
    // The bracket match of the saved tournament that the next quick match plays; -1 for none. Set
    // by the tournament screen (or `sim tournament`), read by the match's keepers, and cleared by
    // the menu it returns to.
    static int tournamentMatch;
    // Null until the challenge progress has been loaded.
    static std::unique_ptr<GoldenIndexList> goldenIndexes;

    // Back to the values the process starts with (tests run many matches in one process).
    static void ResetToDefaults();
    // The one place a match's own fields start afresh, called by the mode's manager as its match
    // scene starts: the mode, no deliveries played, no delivery flags, normal speed (a fast ball
    // stored by the last reset of an earlier match belongs to that match), waiting for the first
    // tap. The registry slots, the menu choices and the completed challenges are left alone.
    static void StartMatch(GameMode mode);

    // Clears `slot` if it still holds `self`.
    template <class T>
    static void ClearSlot(T*& slot, const T* self) {
        if (slot == self) slot = nullptr;
    }
};
