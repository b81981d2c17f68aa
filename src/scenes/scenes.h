#pragma once
// Every scene of the game, registered in build order: "Menu" is build position 0.
#include "platform/scene.h"

namespace scenes {

struct MatchSceneDef;

inline constexpr const char* kMenuScene = "Menu";
inline constexpr const char* kGameScene = "Game";
inline constexpr const char* kChallengesScene = "Challenges";
inline constexpr const char* kPracticeScene = "Practice";

void RegisterGameScenes(engine::SceneManager& scenes);

void BuildMenuScene(engine::Scene& scene);
void BuildGameScene(engine::Scene& scene);
void BuildChallengesScene(engine::Scene& scene);
void BuildPracticeScene(engine::Scene& scene);

// What "Game" builds on the shared match scene: the quick-match HUD and QuickMatchManager.
MatchSceneDef QuickMatchSceneDef();
// What "Challenges" builds on it: the challenge HUD and ChallengeManager.
MatchSceneDef ChallengeSceneDef();

}  // namespace scenes
