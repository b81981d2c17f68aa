#pragma once
// Every scene of the game, registered in build order: "Menu" is build position 0.
#include "platform/prefs.h"
#include "platform/scene.h"

namespace scenes {

struct MatchSceneDef;

inline constexpr const char* kMenuScene = "Menu";
inline constexpr const char* kGameScene = "Game";
inline constexpr const char* kChallengesScene = "Challenges";
inline constexpr const char* kPracticeScene = "Practice";
// "How to bat": the nets with the lesson over them.
inline constexpr const char* kLessonScene = "Lesson";

void RegisterGameScenes(engine::SceneManager& scenes);

void BuildMenuScene(engine::Scene& scene);
void BuildGameScene(engine::Scene& scene);
void BuildChallengesScene(engine::Scene& scene);
void BuildPracticeScene(engine::Scene& scene);
void BuildLessonScene(engine::Scene& scene);
// The scene a launch opens on: the lesson until it has been done or skipped, then the menu.
const char* LaunchScene(const engine::Prefs& prefs);

// What "Game" builds on the shared match scene: the quick-match HUD and QuickMatchManager.
MatchSceneDef QuickMatchSceneDef();
// What "Challenges" builds on it: the challenge HUD and ChallengeManager.
MatchSceneDef ChallengeSceneDef();

}  // namespace scenes
