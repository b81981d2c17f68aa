#include "scenes/match_scene.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "camera/camera_controller.h"
#include "camera/camera_follow.h"
#include "camera/follow_position.h"
#include "camera/hit_follow.h"
#include "camera/look_at_y.h"
#include "camera/replay_player.h"
#include "camera/replay_recorder.h"
#include "camera/smooth_follow.h"
#include "core/ball.h"
#include "core/batter.h"
#include "core/game_manager.h"
#include "core/pitch_spot.h"
#include "core/thrower.h"
#include "dressing/crease_runner.h"
#include "flight/ball_launcher.h"
#include "flight/ball_throw_control.h"
#include "flight/parabola_controller.h"
#include "flight/return_throw.h"
#include "modes/career_keeper.h"
#include "modes/tournament_keeper.h"
#include "platform/render.h"
#include "scenes/blade_guide.h"
#include "scenes/figures.h"
#include "scenes/match_layout.h"
#include "scenes/scene_kit.h"
#include "scenes/throw_rig.h"
#include "ui/timing_feedback.h"
#include "ui/game_ui_manager.h"

using namespace engine;

namespace scenes {

namespace {

// The fielders' return of a scoring hit to the keeper, on grounds that have fielders and a keeper;
// the controller that watches it sits on the match camera, off until the throw. Nothing here has
// a body or a collider: the match ball's flight and every result stay as they were.
CameraController* AddReturnThrow(Scene& scene, SceneObject& cameraObj, Ball& ball, SceneObject& bowler) {
    SceneObject* side = scene.FindByName(layout::kFieldersName);
    SceneObject* gloves = scene.FindByName(layout::kKeeperGlovesName);
    if (!side || side->childCount() == 0 || !gloves) return nullptr;

    // Named so that the follower's name order is the throw's order.
    ThrowRig rig = AddThrowRig(scene, cameraObj, "ReturnBall", {0.75f, 0.08f, 0.1f, 1}, "ReturnArc",
                               {"Arc1Release", "Arc2Top", "Arc3Gloves"});
    rig.ball->SetPosition(gloves->position());
    rig.ball->GetComponent<TrailRenderer>()->SetEnabled(false);

    auto* ret = rig.arc->AddComponent<ReturnThrow>();
    ret->ball = &ball;
    ret->throwControl = rig.control;
    std::copy(rig.markers.begin(), rig.markers.end(), ret->markers.begin());
    for (int i = 0; i < side->childCount(); ++i) {
        ret->fielders.push_back(side->Child(i));
        AddFielderAction(*side->Child(i));
    }
    // The fielders walk in as each delivery starts, with the bowler back at his mark; his idle's
    // later passes are no new delivery.
    Animator* bowlerAnim = bowler.GetComponent<Animator>();
    std::vector<Animator*> walkers;
    for (int i = 0; i < side->childCount(); ++i) walkers.push_back(side->Child(i)->GetComponent<Animator>());
    bowler.AddComponent<EventBinding>()->Bind("InitialCamera", [bowlerAnim, walkers] {
        if (bowlerAnim && bowlerAnim->normalizedTime() >= 0.5f) return;
        for (Animator* a : walkers) a->SetTrigger("WalkIn");
    });
    ret->keeperGloves = gloves;
    ret->throwCamera = rig.view;
    ret->groundCenter = layout::kGroundCenter;
    ret->ropeRadius = layout::kRopeRadius;
    return rig.view;
}

// The batters run their runs, the striker from his crease and the other batter, where the ground
// has one, from the bowler's end.
void AddRunners(Scene& scene, const MatchGround& ground, const Ball& ball) {
    auto* striker = ground.batter->AddComponent<CreaseRunner>();
    striker->ball = &ball;
    striker->laneX = layout::kStrikerLaneX;
    striker->nearEndZ = layout::kRunEndNearZ;
    striker->farEndZ = layout::kRunEndFarZ;
    striker->strokeState = "Swing";
    SceneObject* partner = scene.FindByName(kNonStrikerName);
    if (!partner) return;
    auto* other = partner->AddComponent<CreaseRunner>();
    other->ball = &ball;
    other->laneX = layout::kNonStrikerLaneX;
    other->nearEndZ = layout::kRunEndNearZ;
    other->farEndZ = layout::kRunEndFarZ;
    other->startsAtFarEnd = true;
    other->backUpLength = layout::kBackingUpLength;
    other->returnsHome = true;
}

// The recorder of what each delivery draws, and the replay of it between deliveries from a
// side-on camera.
void AddReplay(Scene& scene, const MatchGround& ground, MatchScene& m) {
    SceneObject* replay = scene.CreateObject("Replay");
    auto* recorder = replay->AddComponent<ReplayRecorder>();
    SceneObject* ballObj = &ground.ball->object();
    recorder->ball = ballObj;
    recorder->tracked = {ballObj, ground.batter, ground.bowler, scene.FindByName(layout::kFieldersName),
                         scene.FindByName("MatchCamera")};
    if (SceneObject* partner = scene.FindByName(kNonStrikerName)) recorder->tracked.push_back(partner);
    // The match ball, and the one a fielder picks up in its place and throws.
    for (SceneObject* ballDrawn : {ballObj, scene.FindByName("ReturnBall")}) {
        MeshRenderer* drawn = ballDrawn ? ballDrawn->GetComponent<MeshRenderer>() : nullptr;
        if (!drawn) continue;
        if (ballDrawn != ballObj) recorder->tracked.push_back(ballDrawn);
        recorder->switched.push_back(drawn);
    }
    for (Rigidbody* stump : ground.stumps) recorder->tracked.push_back(&stump->object());
    auto* player = replay->AddComponent<ReplayPlayer>();
    player->recorder = recorder;
    player->replayButton = &m.hud.replayButton->object();
    player->banner = m.hud.replayBanner;
    player->table = m.hud.table;
    player->endPanel = m.hud.gameOverMenu;
    m.hud.replayButton->onClick = [player] { player->Play(); };

    // Made after the player, so it aims at the ball the player has just posed.
    SceneObject* cameraObj = scene.CreateObject("ReplayCamera");
    Camera* camera = cameraObj->AddComponent<Camera>();
    camera->depth = 10;
    camera->fieldOfView = 40.0f;
    auto* side = cameraObj->AddComponent<SmoothFollow>();
    side->target = ballObj;
    side->followAngle = 90.0f;
    side->distance = 20.0f;
    side->height = 1.2f;
    // A soft glow on the ball, so the eye finds it in the wide side-on picture; under the camera,
    // so it shows exactly while the replay does, and made after the player, so it sits on the
    // ball as posed for the frame.
    SceneObject* glow = scene.CreateObject("ReplayBallGlow", cameraObj);
    AddMesh(glow, MeshKind::Sphere, Vec3(layout::kBallRadius * 5), {1.0f, 0.95f, 0.7f, 0.3f});
    glow->AddComponent<FollowPosition>()->target = ballObj;
    player->replayCamera = cameraObj;
    cameraObj->SetActive(false);
}

}  // namespace

MatchScene WireMatch(Scene& scene, const MatchGround& ground, const MatchSceneDef& def) {
    if (!def.addModeManager) throw std::logic_error("a match scene needs a mode controller");
    MatchScene m;
    m.hud = def.buildHud ? def.buildHud(scene) : BuildMatchHud(scene, false);
    m.camera = ground.camera;

    m.launcher = ground.bowler->AddComponent<BallLauncher>();
    m.launcher->ball = ground.ball;
    m.launcher->gravity = ground.launchGravity;
    m.launcher->h = ground.arcHeight;
    m.thrower = ground.bowler->AddComponent<Thrower>();
    m.thrower->targetsParent = ground.pitchSpots;
    m.thrower->targetsParent2 = ground.stumpPoints;
    m.thrower->ball = ground.ball;

    m.batter = ground.batter->AddComponent<Batter>();
    m.batter->ball = ground.ball;
    // A hit ball is sent off as it enters the wickets volume, which it touches with its front.
    m.batter->contactZ = layout::kWicketsFrontZ + layout::kBallRadius;
    m.batter->contactTime = kSwingContactAt;
    m.batter->swingLength = kSwingLength;
    ground.batter->AddComponent<BladeGuide>()->batter = m.batter;

    m.ball = ground.ball->object().AddComponent<Ball>();
    m.ball->audioSource = ground.ballAudio;
    m.ball->crowdAudioSource = ground.crowdAudio;
    m.ball->audioClips = ground.ballClips;
    m.ball->leftHitButton = m.hud.leftHitButton;
    m.ball->rightHitButton = m.hud.rightHitButton;
    // The fielders turn to watch the ball (the return throw points them elsewhere while it flies).
    if (SceneObject* side = scene.FindByName(layout::kFieldersName))
        for (int i = 0; i < side->childCount(); ++i) side->Child(i)->AddComponent<LookAtY>()->target = &ground.ball->object();
    auto* spot = ground.ball->object().AddComponent<PitchSpot>();
    spot->marker = scene.CreateObject("PitchSpot");
    AddMesh(spot->marker, MeshKind::Cylinder, {2 * spot->radius, 0.01f, 2 * spot->radius}, {1.0f, 0.97f, 0.85f, 1.0f});

    // After a hit the camera chases the ball, closer than the delivery view and lagging slightly
    // so the shot's direction shows, and no further than the rope; the next delivery's reset
    // brings the delivery view back.
    if (ground.camera) {
        SceneObject& cameraObj = ground.camera->object();
        auto* chase = cameraObj.AddComponent<CameraFollow>();
        chase->offSet = layout::kHitFollowOffset;
        chase->timeToReach = 0.15f;
        chase->SetEnabled(false);
        auto* hitFollow = cameraObj.AddComponent<HitFollow>();
        hitFollow->ball = m.ball;
        hitFollow->controller = ground.camera;
        hitFollow->follow = chase;
        hitFollow->groundCenter = layout::kGroundCenter;
        hitFollow->ropeRadius = layout::kRopeRadius;
        hitFollow->throwCamera = AddReturnThrow(scene, cameraObj, *m.ball, *ground.bowler);
        if (SceneObject* arc = scene.FindByName("ReturnArc")) hitFollow->returnThrow = arc->GetComponent<ReturnThrow>();
        if (SceneObject* side = scene.FindByName(layout::kFieldersName))
            for (int i = 0; i < side->childCount(); ++i) hitFollow->fielders.push_back(side->Child(i));
        hitFollow->restAnchor = scene.FindByName(layout::kCameraAnchorName);
        hitFollow->restOffset = layout::kCameraOffset;
    }

    SceneObject* managers = scene.CreateObject("GameManager");
    m.game = managers->AddComponent<GameManager>();
    m.game->leftHitButton = m.hud.leftHitButton;
    m.game->rightHitButton = m.hud.rightHitButton;
    m.game->batter = m.batter;
    m.game->thrower = m.thrower;
    m.game->ball = m.ball;
    m.game->wickets = ground.stumps;
    m.game->target_1 = ground.runTargets[0];
    m.game->target_2 = ground.runTargets[1];
    m.game->target_3 = ground.runTargets[2];
    m.game->target_4 = ground.runTargets[3];
    m.game->target_6 = ground.runTargets[4];
    m.game->timeScaleOfFastBall = def.timeScaleOfFastBall;
    TellFastBallsByTheRunUp(*ground.bowler, &m.game->fastBall);

    m.ui = AttachGameUI(scene, m.hud);
    TimingFeedback* feedback =
        AttachTimingFeedback(scene, m.hud.canvas, &m.ball->timing, &m.ball->point, &m.game->fastBall);
    feedback->coveredBy = m.hud.table;
    m.modeManager = def.addModeManager(*managers);
    // Told before the career, so a final's crown is in the run when the career adds the innings.
    managers->AddComponent<TournamentKeeper>();
    managers->AddComponent<CareerKeeper>();
    // Before the replay's recorder, so it records the runs as drawn.
    AddRunners(scene, ground, *m.ball);
    AddReplay(scene, ground, m);

    // The swing follows through on the side of the button pressed; the side is only for the eye.
    Animator* swing = ground.batter->GetComponent<Animator>();
    m.hud.leftHitButton->onClick = [game = m.game, swing] {
        swing->SetBool(kSwingLeftParameter, true);
        game->Hit("left");
    };
    m.hud.rightHitButton->onClick = [game = m.game, swing] {
        swing->SetBool(kSwingLeftParameter, false);
        game->Hit("right");
    };
    for (Button* button : {m.hud.leftHitButton, m.hud.rightHitButton})
        button->onRefused = [game = m.game] { game->PressAfterStumps(); };
    return m;
}

MatchScene BuildMatchScene(Scene& scene, const MatchSceneDef& def) {
    return WireMatch(scene, BuildMatchGround(scene), def);
}

}  // namespace scenes
