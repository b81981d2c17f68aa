// The challenge scene "Challenges": the match scene with the challenge HUD (the challenge's text,
// runs, outs and the ball strip) and ChallengeManager.
#include "modes/challenge_manager.h"
#include "scenes/match_layout.h"
#include "scenes/match_scene.h"
#include "scenes/scenes.h"

using namespace engine;

namespace scenes {

MatchSceneDef ChallengeSceneDef() {
    MatchSceneDef def;
    def.buildHud = [](Scene& scene) { return BuildMatchHud(scene, true); };
    def.addModeManager = [](SceneObject& managers) { return managers.AddComponent<ChallengeManager>(); };
    def.timeScaleOfFastBall = layout::kFastBallScale;
    return def;
}

void BuildChallengesScene(Scene& scene) { BuildMatchScene(scene, ChallengeSceneDef()); }

}  // namespace scenes
