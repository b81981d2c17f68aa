// The quick-match scene "Game": the match scene with the quick-match HUD and QuickMatchManager.
#include "modes/quick_match_manager.h"
#include "scenes/match_layout.h"
#include "scenes/match_scene.h"
#include "scenes/scenes.h"
#include "ui/lesson_coach.h"

using namespace engine;

namespace scenes {

// Fills in the shared match builder's definition for a quick match, and pairs scene names with the
// functions that build them. The two lambdas capture nothing, so they stay valid after this
// function's locals are gone.
MatchSceneDef QuickMatchSceneDef() {
    MatchSceneDef def;
    def.buildHud = [](Scene& scene) { return BuildMatchHud(scene, false); };
    def.addModeManager = [](SceneObject& managers) { return managers.AddComponent<QuickMatchManager>(); };
    def.timeScaleOfFastBall = layout::kFastBallScale;
    return def;
}

void BuildGameScene(Scene& scene) { BuildMatchScene(scene, QuickMatchSceneDef()); }

// Passes the builders as functions without calling them, so nothing is built at this point.
void RegisterGameScenes(SceneManager& scenes) {
    scenes.Register(kMenuScene, BuildMenuScene);
    scenes.Register(kGameScene, BuildGameScene);
    scenes.Register(kChallengesScene, BuildChallengesScene);
    scenes.Register(kPracticeScene, BuildPracticeScene);
    scenes.Register(kLessonScene, BuildLessonScene);
}

// Either name returned here is one registered in RegisterGameScenes.
const char* LaunchScene(const engine::Prefs& prefs) { return LessonCoach::Due(prefs) ? kLessonScene : kMenuScene; }

}  // namespace scenes
