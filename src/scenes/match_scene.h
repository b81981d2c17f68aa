#pragma once
// The match scenes "Game" and "Challenges" are one scene with a different HUD and mode controller.
// A ground (stadium, zones, stumps, figures, ball, camera) is built once, then WireMatch puts the
// delivery cycle's behaviours on it and binds the controls, the same way for every match scene
// and for the tests' small grounds.
#include <array>
#include <functional>
#include <vector>

#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "scenes/match_hud.h"

class Ball;
class BallLauncher;
class Batter;
class CameraController;
class GameManager;
class GameUIManager;
class Thrower;

namespace scenes {

// The objects the delivery cycle is wired between.
struct MatchGround {
    // Carries the bowler's animator, whose throw calls "Throw" at the release.
    engine::SceneObject* bowler = nullptr;
    // Carries the batter's animator.
    engine::SceneObject* batter = nullptr;
    // Tagged "ball", waiting in the bowler's hand.
    engine::Rigidbody* ball = nullptr;
    std::vector<engine::Rigidbody*> stumps;
    // Their children are the first leg's landing spots and the second leg's aim points.
    engine::SceneObject* pitchSpots = nullptr;
    engine::SceneObject* stumpPoints = nullptr;
    // Where a hit ball worth 1, 2, 3, 4 and 6 runs is sent.
    std::array<engine::SceneObject*, 5> runTargets{};
    engine::AudioSource* ballAudio = nullptr;
    engine::AudioSource* crowdAudio = nullptr;
    // Bounce, bat, stumps, then the crowd's cheer and groan.
    std::vector<engine::AudioClipPtr> ballClips;
    float launchGravity = -2.0f;
    float arcHeight = 5.0f;
    // The match camera; a ground without one leaves it null and the release turns no camera.
    CameraController* camera = nullptr;
};

// What makes one match scene differ from another.
struct MatchSceneDef {
    // Builds the HUD tree; the quick-match HUD when empty.
    std::function<MatchHud(engine::Scene&)> buildHud;
    // Adds the scene's mode controller to the managers' object (QuickMatchManager in "Game",
    // ChallengeManager in "Challenges") and returns it. Required.
    std::function<engine::Behaviour*(engine::SceneObject& managers)> addModeManager;
    float timeScaleOfFastBall = 1.0f;
};

// The wired scene's parts, for the simulator and tests.
struct MatchScene {
    MatchHud hud;
    GameManager* game = nullptr;
    GameUIManager* ui = nullptr;
    engine::Behaviour* modeManager = nullptr;
    Ball* ball = nullptr;
    Batter* batter = nullptr;
    Thrower* thrower = nullptr;
    BallLauncher* launcher = nullptr;
    CameraController* camera = nullptr;
};

// Builds the HUD, puts the delivery cycle's behaviours on `ground` and binds the hit buttons.
MatchScene WireMatch(engine::Scene& scene, const MatchGround& ground, const MatchSceneDef& def);

// The stadium of the match scenes with everything on it.
MatchGround BuildMatchGround(engine::Scene& scene);

// BuildMatchGround, then WireMatch.
MatchScene BuildMatchScene(engine::Scene& scene, const MatchSceneDef& def);

}  // namespace scenes
