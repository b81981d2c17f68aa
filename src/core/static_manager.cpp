/*
 * Defines the process-wide match state and the two ways it goes back to known values.
 * ResetToDefaults repeats the initial values given here, so a changed default must change in both
 * places. StartMatch touches only the fields that belong to one match.
 */
#include "core/static_manager.h"

GameManager* StaticManager::gameManager = nullptr;
GameUIManager* StaticManager::gameUIManager = nullptr;
QuickMatchManager* StaticManager::quickMatchManager = nullptr;
ChallengeManager* StaticManager::challengeManager = nullptr;
const Scorecard* StaticManager::scorecard = nullptr;
bool StaticManager::passHitTrigger = false;
bool StaticManager::isPressed = false;
bool StaticManager::isGone = false;
float StaticManager::timeScale = 1.0f;
std::string StaticManager::selectedTeam;
int StaticManager::selectedChallengeIndex = 0;
MatchFlow StaticManager::isPaused = kRunning;
GameMode StaticManager::gameMode = kQuickMatch;
int StaticManager::numOfPlayedBalls = 0;
std::optional<unsigned> StaticManager::nextMatchSeed;
std::function<unsigned()> StaticManager::freshMatchSeed;
int StaticManager::tournamentMatch = -1;
std::unique_ptr<GoldenIndexList> StaticManager::goldenIndexes;

void StaticManager::ResetToDefaults() {
    // Only the registry pointers are dropped; the managers themselves are not destroyed.
    gameManager = nullptr;
    gameUIManager = nullptr;
    quickMatchManager = nullptr;
    challengeManager = nullptr;
    scorecard = nullptr;
    passHitTrigger = false;
    isPressed = false;
    isGone = false;
    timeScale = 1.0f;
    selectedTeam.clear();
    selectedChallengeIndex = 0;
    isPaused = kRunning;
    gameMode = kQuickMatch;
    numOfPlayedBalls = 0;
    nextMatchSeed.reset();
    freshMatchSeed = nullptr;
    tournamentMatch = -1;
    // Unlike the raw slots above, this one owns its list, so the list is destroyed here.
    goldenIndexes.reset();
}

void StaticManager::StartMatch(GameMode mode) {
    gameMode = mode;
    numOfPlayedBalls = 0;
    passHitTrigger = false;
    isPressed = false;
    isGone = false;
    timeScale = 1.0f;
    // Differs from the process default, kRunning.
    isPaused = kWaitingForTap;
}
