/*
 * Builds a small match scene in code and runs it headless for tests. MatchApp registers the scene
 * builder, and Load runs BuildMatch, which creates the ground, stumps, players and ball, hands
 * them to scenes::WireMatch and copies the wired components into `m`. Short animation controllers
 * supply the throw and swing events. Once loaded, a test can start play with a tap or send the
 * ball down the lane directly, then step until a condition holds. Each load replaces `m`, so
 * pointers taken from it earlier are stale, and helpers that use the ball need a load first.
 */
#include "match_fixture.h"

#include <memory>

#include "core/ball.h"
#include "core/batter.h"
#include "core/game_manager.h"
#include "core/static_manager.h"
#include "core/thrower.h"
#include "flight/ball_launcher.h"
#include "modes/quick_match_manager.h"
#include "platform/audio.h"
#include "platform/render.h"
#include "scenes/match_scene.h"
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

// Has no conditions, so the exit time alone ends the state and no trigger is consumed.
TransitionDef AtEnd(const std::string& from, const std::string& to) {
    TransitionDef t;
    t.from = from;
    t.to = to;
    t.hasExitTime = true;
    t.exitTime = 1.0f;
    return t;
}

SceneObject* TriggerSlab(Scene& scene, const Slab& slab) {
    SceneObject* obj = scene.CreateObject(slab.name);
    obj->SetTag(slab.tag);
    // The box is centred between the two z limits and its half depth is half their distance.
    // Limits of 2 and 6 give centre 4 and half depth 2. `farZ` must be the larger, or the half
    // extent turns negative.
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
    // Kinematic pieces are not moved by gravity or contacts, so the wicket stays standing until
    // something makes them dynamic.
    body.isKinematic = true;
    return obj->AddComponent<Rigidbody>(body);
}

// Only the name is filled in, which is enough to tell one sound from another.
AudioClipPtr Clip(const std::string& name) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    return clip;
}

}  // namespace

// With `throws` false the isThrow parameter still exists, but no transition listens to it. The
// bowler then stays idle and the clip's Throw event never fires.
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
        // AfterThrow plays the idle clip but is a state of its own. A second isThrow has no effect
        // there until Init brings back Bowler_Idle.
        c->transitions.push_back(AtEnd("Throw", "AfterThrow"));
    }
    return c;
}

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
    // Hit and isHitting lead to the same swing, and both start only from Hitter_Idle, so neither
    // can restart a swing that is under way.
    c->transitions = {OnTrigger("", "Hitter_Idle", "Init"), OnTrigger("Hitter_Idle", "Swing", "Hit"),
                      OnTrigger("Hitter_Idle", "Swing", "isHitting"), AtEnd("Swing", "Hitter_Idle")};
    return c;
}

SwingCounter::SwingCounter() {
    // The name must match the event in the Swing clip. That event sits at time 0, so a swing is
    // counted as it begins.
    DeclareFunction("Swung", [this] { ++swings; });
}

void BuildMatch(Scene& scene, Match& m, const MatchOptions& options) {
    scenes::MatchGround g;
    SceneObject* pitch = scene.CreateObject("Pitch");
    pitch->SetTag("FirstTarget");
    // The centre is half a unit down and the half height is 0.5, so the surface lies at y 0. Along
    // z the pitch runs from -10 to 26.
    pitch->SetPosition({0.0f, -0.5f, 8.0f});
    ColliderDef pitchShape;
    pitchShape.halfExtents = {6.0f, 0.5f, 18.0f};
    pitch->AddComponent<Collider>(pitchShape);
    for (const Slab& slab : kVolumes) TriggerSlab(scene, slab);

    SceneObject* set = scene.CreateObject("Wickets");
    // Stumps go in first, at x -0.38, 0 and 0.38, and reach from y 0 to 2.8. The two bails follow
    // at x -0.19 and 0.19 with their underside at 2.81, just clear of the stumps. In the list,
    // indices 0 to 2 are stumps and 3 and 4 are bails.
    for (int i = 0; i < 3; ++i)
        g.stumps.push_back(StumpPiece(scene, set, "Stump" + std::to_string(i + 1), {(i - 1) * 0.38f, 1.4f, 0.0f},
                                      {0.08f, 1.4f, 0.08f}));
    for (int i = 0; i < 2; ++i)
        g.stumps.push_back(StumpPiece(scene, set, "Bail" + std::to_string(i + 1), {(i - 0.5f) * 0.38f, 2.86f, 0.0f},
                                      {0.19f, 0.05f, 0.05f}));

    g.pitchSpots = scene.CreateObject("PitchSpots");
    scene.CreateObject("Spot", g.pitchSpots)->SetPosition(kPitchSpot);
    g.stumpPoints = scene.CreateObject("StumpPoints");
    scene.CreateObject("Aim", g.stumpPoints)->SetPosition(kStumpAim);
    SceneObject* targets = scene.CreateObject("RunTargets");
    const Vec3 targetPositions[5] = {{10, 0, 10}, {-20, 0, 25}, {30, 0, 50}, {-60, 0, 100}, {40, 40, 140}};
    for (int i = 0; i < 5; ++i) {
        g.runTargets[static_cast<size_t>(i)] = scene.CreateObject("Target" + std::to_string(i), targets);
        g.runTargets[static_cast<size_t>(i)]->SetPosition(targetPositions[i]);
    }

    g.bowler = scene.CreateObject("Bowler");
    g.bowler->SetPosition({kLaneX, 0.0f, 20.0f});
    // Half a turn makes the bowler face down the lane, towards the stumps at z 0.
    g.bowler->SetEulerAngles({0.0f, 180.0f, 0.0f});
    m.bowlerAnim = g.bowler->AddComponent<Animator>(BowlerController(options.bowlerThrows));
    m.hand = scene.CreateObject("Hand", g.bowler);
    m.hand->SetLocalPosition({0.0f, 2.0f, 0.0f});

    g.batter = scene.CreateObject("Batter");
    g.batter->SetPosition({-1.0f, 0.0f, 1.0f});
    g.batter->SetEulerAngles({0.0f, 90.0f, 0.0f});
    m.batterAnim = g.batter->AddComponent<Animator>(BatterController());
    m.swings = g.batter->AddComponent<SwingCounter>();

    SceneObject* ballObj = scene.CreateObject("Ball", m.hand);
    ballObj->SetTag("ball");
    // The bowler is turned round, so a local z of -0.3 puts the ball at world z 20.3, on the side
    // away from the stumps.
    ballObj->SetLocalPosition({0.0f, 0.0f, -0.3f});
    ColliderDef ballShape;
    ballShape.shape = ShapeType::Sphere;
    ballShape.radius = 0.2f;
    ballObj->AddComponent<Collider>(ballShape);
    RigidbodyDef ballBody;
    ballBody.mass = kBallMass;
    ballBody.isKinematic = true;
    // Stumps are only 0.16 deep, and a fast ball could otherwise be in front of one on one step
    // and behind it on the next.
    ballBody.continuous = true;
    g.ball = ballObj->AddComponent<Rigidbody>(ballBody);
    ballObj->AddComponent<TrailRenderer>();
    g.ballAudio = ballObj->AddComponent<AudioSource>();
    g.crowdAudio = scene.CreateObject("Crowd")->AddComponent<AudioSource>();
    g.ballClips = {Clip("bounce"), Clip("bat"), Clip("stumps"), Clip("cheer"), Clip("groan")};
    g.launchGravity = kGravity;
    g.arcHeight = 1.0f;

    scenes::MatchSceneDef def;
    def.buildHud = [](Scene& s) { return hud_fixture::BuildHudFixture(s); };
    def.addModeManager = [](SceneObject& managers) { return managers.AddComponent<QuickMatchManager>(); };
    // Everything in `g` has to be in place before this call, which receives the finished ground.
    scenes::MatchScene wired = scenes::WireMatch(scene, g, def);
    // Keeps a pointer to `m.results`, so `m` must outlive the scene. MatchApp resets it by
    // assignment, which leaves the address unchanged.
    wired.game->results.Add(ResultStage::Watch, [results = &m.results](const DeliveryResult& r) {
        results->push_back(r);
    });

    m.hud = wired.hud;
    m.ui = wired.ui;
    // The cast holds because addModeManager above creates a QuickMatchManager. Change both
    // together.
    m.match = static_cast<QuickMatchManager*>(wired.modeManager);
    m.game = wired.game;
    m.ball = wired.ball;
    m.ballRb = g.ball;
    m.batter = wired.batter;
    m.thrower = wired.thrower;
    m.launcher = wired.launcher;
    m.stumps = g.stumps;
    m.runTargets.assign(g.runTargets.begin(), g.runTargets.end());
    m.leftButton = m.hud.leftHitButton;
    m.rightButton = m.hud.rightHitButton;
}

// `app` is built from the path of `dataDir`, so that member has to be declared before it in the
// class.
MatchApp::MatchApp(MatchOptions options, std::uint64_t seed, double frameTime, float adReadyDelay)
    : app(testing_support::QuietConfig(dataDir.path(), seed, adReadyDelay), frameTime) {
    StaticManager::ResetToDefaults();
    StaticManager::selectedTeam = "Coral Sharks";
    app.RegisterScene("Menu", [](Scene&) {});
    // `options` is captured by value because the builder runs later, on every load, when the
    // constructor's argument is gone.
    app.RegisterScene("Match", [this, options](Scene& scene) {
        // Clears the results and pointers of the previous load before new ones are filled in.
        m = Match{};
        BuildMatch(scene, m, options);
    });
}

void MatchApp::Load() { app.LoadScene("Match"); }

void MatchApp::TapToStart() {
    app.Tap({960.0f, 1040.0f});
    app.Step();
}

// Sends the ball down the lane without the bowler or the launcher. With gravity off it keeps
// height 1 and a steady speed towards lower z: from z 12 at speed 10 it would reach the stumps'
// line after 1.2 seconds if nothing touched it.
void MatchApp::Drive(float startZ, float speed) {
    SceneObject& ball = m.ball->object();
    // Detached first, since a ball still parented to the hand would move with the bowler. The body
    // then becomes dynamic before it is given its velocity.
    ball.SetParent(nullptr, true);
    ball.SetPosition({kLaneX, 1.0f, startZ});
    m.ballRb->SetKinematic(false);
    m.ballRb->SetUseGravity(false);
    m.ballRb->SetVelocity({0.0f, 0.0f, -speed});
}

bool MatchApp::StepUntil(const std::function<bool()>& done, double seconds) {
    // The division is cut to whole frames and one is added, so the limit is never shorter than
    // asked and zero seconds still allows a frame.
    return app.RunUntil(done, static_cast<int>(seconds / app.frameTime()) + 1);
}

// World z, so it stays comparable whether the ball is held or free. It falls towards 0 as the ball
// nears the stumps.
float MatchApp::BallZ() const { return m.ball->object().position().z; }

}  // namespace match_fixture
