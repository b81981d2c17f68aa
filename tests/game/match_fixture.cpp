#include "match_fixture.h"

#include <memory>

#include "camera/ball_launcher.h"
#include "core/ball.h"
#include "core/batter.h"
#include "core/game_manager.h"
#include "core/static_manager.h"
#include "core/thrower.h"
#include "modes/quick_match_manager.h"
#include "platform/audio.h"
#include "platform/render.h"
#include "ui/game_ui_manager.h"

using namespace engine;

namespace match_fixture {

namespace {

TransitionDef OnTrigger(const std::string& from, const std::string& to, const std::string& trigger) {
    TransitionDef t;
    t.from = from;
    t.to = to;
    t.conditions.push_back({trigger, ConditionMode::Trigger, 0.0f});
    return t;
}

TransitionDef AtEnd(const std::string& from, const std::string& to) {
    TransitionDef t;
    t.from = from;
    t.to = to;
    t.hasExitTime = true;
    t.exitTime = 1.0f;
    return t;
}

std::shared_ptr<const AnimatorController> BowlerController(bool throws) {
    auto c = std::make_shared<AnimatorController>();
    c->parameters = {{"isThrow", ParameterType::Trigger, 0.0f}, {"Init", ParameterType::Trigger, 0.0f}};
    AnimationClip idle{"Idle", 1.0f, true, {}, {}};
    AnimationClip bowl{"Bowl", 0.5f, false, {}, {{0.6f, "Throw"}}};
    c->clips = {idle, bowl};
    c->states = {{"Bowler_Idle", "Idle", 1.0f, ""}, {"Throw", "Bowl", 1.0f, ""}, {"AfterThrow", "Idle", 1.0f, ""}};
    c->defaultState = "Bowler_Idle";
    c->transitions = {OnTrigger("", "Bowler_Idle", "Init")};
    if (throws) {
        c->transitions.push_back(OnTrigger("Bowler_Idle", "Throw", "isThrow"));
        c->transitions.push_back(AtEnd("Throw", "AfterThrow"));
    }
    return c;
}

SceneObject* TriggerSlab(Scene& scene, const Slab& slab) {
    SceneObject* obj = scene.CreateObject(slab.name);
    obj->SetTag(slab.tag);
    obj->SetPosition({0.0f, 2.0f, (slab.nearZ + slab.farZ) / 2.0f});
    ColliderDef shape;
    shape.halfExtents = {3.0f, 3.0f, (slab.farZ - slab.nearZ) / 2.0f};
    shape.isTrigger = true;
    obj->AddComponent<Collider>(shape);
    return obj;
}

Rigidbody* StumpPiece(Scene& scene, SceneObject* set, const std::string& name, Vec3 position, Vec3 halfExtents) {
    SceneObject* obj = scene.CreateObject(name, set);
    obj->SetPosition(position);
    ColliderDef shape;
    shape.halfExtents = halfExtents;
    obj->AddComponent<Collider>(shape);
    RigidbodyDef body;
    body.mass = 0.3f;
    body.isKinematic = true;
    return obj->AddComponent<Rigidbody>(body);
}

AudioClipPtr Clip(const std::string& name) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    return clip;
}

}  // namespace

std::shared_ptr<const AnimatorController> BatterController() {
    auto c = std::make_shared<AnimatorController>();
    c->parameters = {{"Init", ParameterType::Trigger, 0.0f},
                     {"Hit", ParameterType::Trigger, 0.0f},
                     {"isHitting", ParameterType::Trigger, 0.0f},
                     {"Speed", ParameterType::Float, 1.0f}};
    AnimationClip stance{"Stance", 1.0f, true, {}, {}};
    // Short, so a stray "Hit" left pending during a swing would show as a second swing.
    AnimationClip swing{"Swing", 0.3f, false, {}, {{0.0f, "Swung"}}};
    c->clips = {stance, swing};
    c->states = {{"Hitter_Idle", "Stance", 1.0f, ""}, {"Swing", "Swing", 1.0f, "Speed"}};
    c->defaultState = "Hitter_Idle";
    c->transitions = {OnTrigger("", "Hitter_Idle", "Init"), OnTrigger("Hitter_Idle", "Swing", "Hit"),
                      OnTrigger("Hitter_Idle", "Swing", "isHitting"), AtEnd("Swing", "Hitter_Idle")};
    return c;
}

SwingCounter::SwingCounter() {
    DeclareFunction("Swung", [this] { ++swings; });
}

void BuildMatch(Scene& scene, Match& m, const MatchOptions& options) {
    SceneObject* pitch = scene.CreateObject("Pitch");
    pitch->SetTag("FirstTarget");
    pitch->SetPosition({0.0f, -0.5f, 8.0f});
    ColliderDef pitchShape;
    pitchShape.halfExtents = {6.0f, 0.5f, 18.0f};
    pitch->AddComponent<Collider>(pitchShape);
    for (const Slab& slab : kVolumes) TriggerSlab(scene, slab);

    SceneObject* set = scene.CreateObject("Wickets");
    for (int i = 0; i < 3; ++i)
        m.stumps.push_back(StumpPiece(scene, set, "Stump" + std::to_string(i + 1), {(i - 1) * 0.38f, 1.4f, 0.0f},
                                      {0.08f, 1.4f, 0.08f}));
    for (int i = 0; i < 2; ++i)
        m.stumps.push_back(StumpPiece(scene, set, "Bail" + std::to_string(i + 1), {(i - 0.5f) * 0.38f, 2.86f, 0.0f},
                                      {0.19f, 0.05f, 0.05f}));

    SceneObject* spots = scene.CreateObject("PitchSpots");
    scene.CreateObject("Spot", spots)->SetPosition(kPitchSpot);
    SceneObject* aims = scene.CreateObject("StumpPoints");
    scene.CreateObject("Aim", aims)->SetPosition(kStumpAim);
    SceneObject* targets = scene.CreateObject("RunTargets");
    const Vec3 targetPositions[5] = {{10, 0, 10}, {-20, 0, 25}, {30, 0, 50}, {-60, 0, 100}, {40, 40, 140}};
    for (int i = 0; i < 5; ++i) {
        m.runTargets.push_back(scene.CreateObject("Target" + std::to_string(i), targets));
        m.runTargets.back()->SetPosition(targetPositions[i]);
    }

    SceneObject* bowler = scene.CreateObject("Bowler");
    bowler->SetPosition({kLaneX, 0.0f, 20.0f});
    bowler->SetEulerAngles({0.0f, 180.0f, 0.0f});
    m.bowlerAnim = bowler->AddComponent<Animator>(BowlerController(options.bowlerThrows));
    m.hand = scene.CreateObject("Hand", bowler);
    m.hand->SetLocalPosition({0.0f, 2.0f, 0.0f});

    SceneObject* batter = scene.CreateObject("Batter");
    batter->SetPosition({-1.0f, 0.0f, 1.0f});
    batter->SetEulerAngles({0.0f, 90.0f, 0.0f});
    m.batterAnim = batter->AddComponent<Animator>(BatterController());
    m.batter = batter->AddComponent<Batter>();
    m.swings = batter->AddComponent<SwingCounter>();

    SceneObject* ballObj = scene.CreateObject("Ball", m.hand);
    ballObj->SetTag("ball");
    ballObj->SetLocalPosition({0.0f, 0.0f, -0.3f});
    ColliderDef ballShape;
    ballShape.shape = ShapeType::Sphere;
    ballShape.radius = 0.2f;
    ballObj->AddComponent<Collider>(ballShape);
    RigidbodyDef ballBody;
    ballBody.mass = kBallMass;
    ballBody.isKinematic = true;
    ballBody.continuous = true;
    m.ballRb = ballObj->AddComponent<Rigidbody>(ballBody);
    ballObj->AddComponent<TrailRenderer>();
    SceneObject* crowd = scene.CreateObject("Crowd");

    m.hud = hud_fixture::BuildHudFixture(scene);
    m.leftButton = m.hud.leftHitButton;
    m.rightButton = m.hud.rightHitButton;

    m.ball = ballObj->AddComponent<Ball>();
    m.ball->audioSource = ballObj->AddComponent<AudioSource>();
    m.ball->crowdAudioSource = crowd->AddComponent<AudioSource>();
    m.ball->audioClips = {Clip("bounce"), Clip("bat"), Clip("stumps"), Clip("cheer"), Clip("groan")};
    m.ball->leftHitButton = m.leftButton;
    m.ball->rightHitButton = m.rightButton;

    m.launcher = bowler->AddComponent<BallLauncher>();
    m.launcher->ball = m.ballRb;
    m.launcher->gravity = kGravity;
    m.launcher->h = 1.0f;
    m.thrower = bowler->AddComponent<Thrower>();
    m.thrower->targetsParent = spots;
    m.thrower->targetsParent2 = aims;
    m.thrower->ball = m.ballRb;

    SceneObject* managers = scene.CreateObject("Managers");
    m.game = managers->AddComponent<GameManager>();
    m.game->leftHitButton = m.leftButton;
    m.game->rightHitButton = m.rightButton;
    m.game->batter = m.batter;
    m.game->thrower = m.thrower;
    m.game->ball = m.ball;
    m.game->wickets = m.stumps;
    m.game->target_1 = m.runTargets[0];
    m.game->target_2 = m.runTargets[1];
    m.game->target_3 = m.runTargets[2];
    m.game->target_4 = m.runTargets[3];
    m.game->target_6 = m.runTargets[4];
    m.leftButton->onClick = [game = m.game] { game->Hit("left"); };
    m.rightButton->onClick = [game = m.game] { game->Hit("right"); };

    m.ui = hud_fixture::AttachGameUI(scene, m.hud);
    m.match = managers->AddComponent<QuickMatchManager>();
    m.match->onResult = [results = &m.results](int runs, bool out) { results->emplace_back(runs, out); };
}

MatchApp::MatchApp(MatchOptions options, std::uint64_t seed, double frameTime, float adReadyDelay)
    : app(EngineConfig{dataDir.path(), seed, false, adReadyDelay}, frameTime) {
    StaticManager::ResetToDefaults();
    StaticManager::selectedTeam = "Coral Sharks";
    app.RegisterScene("Menu", [](Scene&) {});
    app.RegisterScene("Match", [this, options](Scene& scene) {
        m = Match{};
        BuildMatch(scene, m, options);
    });
}

void MatchApp::Load() { app.LoadScene("Match"); }

void MatchApp::TapToStart() {
    app.Tap({960.0f, 1040.0f});
    app.Step();
}

void MatchApp::Drive(float startZ, float speed) {
    SceneObject& ball = m.ball->object();
    ball.SetParent(nullptr, true);
    ball.SetPosition({kLaneX, 1.0f, startZ});
    m.ballRb->SetKinematic(false);
    m.ballRb->SetUseGravity(false);
    m.ballRb->SetVelocity({0.0f, 0.0f, -speed});
}

bool MatchApp::StepUntil(const std::function<bool()>& done, double seconds) {
    return app.RunUntil(done, static_cast<int>(seconds / app.frameTime()) + 1);
}

float MatchApp::BallZ() const { return m.ball->object().position().z; }

}  // namespace match_fixture
