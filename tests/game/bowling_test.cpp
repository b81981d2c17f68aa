// The bowler's two legs, the bounce rule that starts the second only once, the second leg's push,
// and the small figures' behaviours: the pushed release, the turning pitcher and the catcher.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "camera/camera_controller.h"
#include "core/ball.h"
#include "core/ball_catcher.h"
#include "core/game_manager.h"
#include "core/pitcher.h"
#include "core/pitcher_anim.h"
#include "core/static_manager.h"
#include "core/thrower.h"
#include "engine/engine.h"
#include "match_fixture.h"
#include "platform/audio.h"
#include "platform/time.h"
#include "scene_helpers.h"

using namespace engine;
using match_fixture::MatchApp;
using scene_helpers::LoadTiny;
using scene_helpers::TinyApp;

namespace {

struct Legs {
    Vec3 bounce{0.0f};
    // Starts at the largest float so that the first sampled distance replaces it.
    float closestToAim = std::numeric_limits<float>::max();
};

// One delivery left unhit, from the tap to its report: where it first bounced and how close it
// came to the aim point on the way to the stumps.
Legs BowlOne(MatchApp& t) {
    // Uses EXPECT throughout because GoogleTest's ASSERT macros cannot be used in a function that
    // returns a value. After a failed wait the test goes on with whatever was recorded.
    Legs legs;
    // Counted before the tap, so that the wait below ends on this delivery's report and not on an
    // earlier one.
    const size_t reports = t.m.results.size();
    t.TapToStart();
    // Relies on isGone being false again once the delivery begins. If it were still true from the
    // last one, the wait would end at once and the recorded bounce would be wrong.
    EXPECT_TRUE(t.StepUntil([&] { return StaticManager::isGone; }));
    legs.bounce = t.m.ball->object().position();
    // The condition also does the measuring: it runs as the match is stepped and keeps the
    // smallest distance seen. The result is only as fine as the step, which is why the caller
    // passes the fixed step.
    EXPECT_TRUE(t.StepUntil([&] {
        legs.closestToAim =
            std::min(legs.closestToAim, glm::length(t.m.ball->object().position() - match_fixture::kStumpAim));
        return t.m.results.size() > reports;
    }));
    return legs;
}

TEST(BowlingDelivery, EveryDeliveryFollowsTheSameTwoLegsWithOneSpotEach) {
    MatchApp t({true}, 1, Time::kFixedStep);
    t.Load();
    Legs first = BowlOne(t);
    // Released from the hand onto the pitch spot, then on through the aim point to the stumps.
    EXPECT_EQ(t.m.ball->object().parent(), nullptr);
    // The ball only has to land within one unit of the pitch spot; the comparison of two
    // deliveries below is much tighter, at a thousandth of a unit.
    EXPECT_LT(glm::length(first.bounce - match_fixture::kPitchSpot), 1.0f);
    EXPECT_LT(first.closestToAim, 0.5f);
    EXPECT_EQ(match_fixture::RunsOut(t.m.results.back()), std::make_pair(0, true));

    // Bowled in the same match without a reload, so anything the first delivery left behind would
    // show up as a different path.
    Legs second = BowlOne(t);
    EXPECT_LT(glm::length(second.bounce - first.bounce), 1e-3f);
    EXPECT_NEAR(second.closestToAim, first.closestToAim, 1e-3f);
}

// Counts over the whole play record, including sounds from before the caller's action. Each
// comparison adds 1 or 0.
int PlaysOf(MatchApp& t, const std::string& clip) {
    int n = 0;
    for (const PlayRecord& r : t.app.engine().context().audio->played()) n += r.clip == clip;
    return n;
}

// The parameter is the value of isGone before the ball touches the pitch.
class BowlingBounce : public ::testing::TestWithParam<bool> {};

TEST_P(BowlingBounce, OnlyTheFirstContactWithThePitchSendsTheBallOn) {
    const bool alreadyGone = GetParam();
    MatchApp t;
    t.Load();
    t.TapToStart();
    // Set after the tap, when the delivery has begun, to pretend that the first contact has or has
    // not happened yet.
    StaticManager::isGone = alreadyGone;
    // Dropped onto the pitch just short of the aim.
    t.Drive(6.0f, 0.0f);
    // Straight down, so any real speed along z after the contact must come from the push.
    t.m.ballRb->SetVelocity({0.0f, -6.0f, 0.0f});
    // The bounce sound marks the contact in both cases; waiting for isGone would end at once when
    // it is already set.
    ASSERT_TRUE(t.StepUntil([&] { return PlaysOf(t, "bounce") > 0; }, 1.0));
    EXPECT_TRUE(StaticManager::isGone);
    const Vec3 v = t.m.ballRb->velocity();
    // A second contact gives a plain rebound: the ball fell at 6 or a little more, so it leaves at
    // under 5 and gains no forward speed.
    if (alreadyGone) {
        EXPECT_LT(v.y, 5.0f);
        EXPECT_NEAR(v.z, 0.0f, 0.5f);
    } else {
        // The second leg's push: mostly up, and toward the stumps.
        EXPECT_GT(v.y, 20.0f);
        EXPECT_LT(v.z, -5.0f);
    }
}

// The suffix function turns the bool into a readable test name, as the two would otherwise be told
// apart only by index.
INSTANTIATE_TEST_SUITE_P(BowlingContacts, BowlingBounce, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "SecondContact" : "FirstContact"); });

struct PushCase {
    float mass;
    Vec3 from;
};

void PrintTo(const PushCase& c, std::ostream* os) {
    *os << "mass " << c.mass << " from ";
    glm::PrintTo(c.from, os);
}

class BowlingSecondLeg : public ::testing::TestWithParam<PushCase> {};

// Calls the push directly on a ball of chosen mass and place, and compares the velocity with the
// formula on each axis.
TEST_P(BowlingSecondLeg, PushIsOneStepOfAHundredTimesTheOffsetPlusAFixedLift) {
    const PushCase& c = GetParam();
    MatchApp t;
    t.Load();
    t.Drive();
    t.m.ballRb->SetMass(c.mass);
    t.m.ball->object().SetPosition(c.from);
    // Whatever it had before is dropped.
    t.m.ballRb->SetVelocity({7.0f, -3.0f, 11.0f});
    t.m.thrower->Throw2(t.m.ballRb);
    const Vec3 d = match_fixture::kStumpAim - c.from;
    // A force F held for one step changes velocity by F times step over mass. Here F is 100 times
    // the offset to the aim plus (0, 15, 0), so the lift alone is a force of 1500 whatever the
    // distance.
    const Vec3 expected = (d + Vec3(0.0f, 15.0f, 0.0f)) * (100.0f * Time::kFixedStep / c.mass);
    // Read before another step runs, so gravity and contacts have no part in the value.
    const Vec3 v = t.m.ballRb->velocity();
    EXPECT_NEAR(v.x, expected.x, 1e-3f);
    EXPECT_NEAR(v.y, expected.y, 1e-3f);
    EXPECT_NEAR(v.z, expected.z, 1e-3f);
}

// The third case repeats the first place with mass 3 in place of 1.2, so its expected velocity is
// 1.2 / 3 = 0.4 of the first one's.
INSTANTIATE_TEST_SUITE_P(BowlingPushes, BowlingSecondLeg,
                         ::testing::Values(PushCase{1.2f, {2.0f, 0.2f, 9.0f}}, PushCase{1.2f, {-1.0f, 0.5f, 14.0f}},
                                           PushCase{3.0f, {2.0f, 0.2f, 9.0f}}));

// A fielder holding a kinematic ball in his hand, a target to throw at and a camera, wired as the
// release expects. Tests call its methods by name and read the effects.
struct ReleaseScene {
    TinyApp tiny{Time::kFixedStep};
    Pitcher_Anim* release = nullptr;
    CameraController* cam = nullptr;
    Rigidbody* ball = nullptr;
    SceneObject* hand = nullptr;
    SceneObject* target = nullptr;
    Animator* figure = nullptr;

    ReleaseScene() {
        LoadTiny(tiny.app, [&](Scene& scene) {
            SceneObject* carrier = scene.CreateObject("Fielder");
            carrier->SetPosition({0.0f, 0.0f, 10.0f});
            figure = carrier->AddComponent<Animator>(match_fixture::BowlerController(true));
            hand = scene.CreateObject("Hand", carrier);
            // Local to the carrier at (0, 0, 10), which puts the hand at (0.5, 2, 10) in the
            // world, the same point the ball is given below.
            hand->SetLocalPosition({0.5f, 2.0f, 0.0f});
            RigidbodyDef held;
            // A mass other than 1 makes the expected velocity depend on the division by mass.
            held.mass = 2.0f;
            held.isKinematic = true;
            ball = scene_helpers::Sphere(scene, "Ball", "ball", {0.5f, 2.0f, 10.0f}, held, hand);
            target = scene.CreateObject("Target");
            target->SetPosition({4.0f, 1.0f, -2.0f});
            cam = scene.CreateObject("Camera")->AddComponent<CameraController>();
            cam->targetBall = &ball->object();
            cam->camY = 6.0f;
            release = carrier->AddComponent<Pitcher_Anim>();
            release->cameraController = cam;
            release->ball = &ball->object();
            release->target = target;
        });
    }
};

class BowlingRelease : public ::testing::TestWithParam<Vec3> {};

TEST_P(BowlingRelease, PushesFromTheCarrierAndTurnsTheCameraOntoTheBall) {
    ReleaseScene s;
    SceneObject& carrier = s.release->object();
    // Moving the carrier alone changes the push; the ball's own position does not enter it.
    carrier.SetPosition(GetParam());
    // Taken after the carrier has moved and carried its children along, so the check below sees
    // only what letting go does to the ball.
    const Vec3 ballBefore = s.ball->object().position();
    s.release->CallMethod("BallParentChange");

    EXPECT_EQ(s.ball->object().parent(), nullptr);
    // Leaving the hand must keep the ball's world position; keeping its local one instead would
    // make it jump.
    EXPECT_LT(glm::length(s.ball->object().position() - ballBefore), 1e-4f);
    EXPECT_FALSE(s.ball->isKinematic());
    // For the carrier at (0, 0, 10) the offset to the target (4, 1, -2) is (4, 1, -12), so the
    // force is (200, 50, -600). One step of it on a mass of 2 gives the velocity.
    const Vec3 expected = 50.0f * (s.target->position() - GetParam()) * (Time::kFixedStep / 2.0f);
    EXPECT_LT(glm::length(s.ball->velocity() - expected), 1e-3f);
    EXPECT_EQ(s.cam->target, &s.ball->object());
    // The release lowers camY by 8 from the 6 set in the scene, leaving -2.
    EXPECT_EQ(s.cam->camY, 6.0f - 8.0f);
}

INSTANTIATE_TEST_SUITE_P(BowlingCarriers, BowlingRelease,
                         ::testing::Values(Vec3{0.0f, 0.0f, 10.0f}, Vec3{-3.0f, 0.0f, 16.0f}));

TEST(BowlingFigures, RootMotionReleaseStartsTheThrow) {
    ReleaseScene s;
    s.release->CallMethod("ActiveApplyRootMotion");
    EXPECT_TRUE(s.figure->applyRootMotion());
    // The method only requests the throw; the animator enters the state on its next step.
    s.tiny.app.Step();
    EXPECT_EQ(s.figure->currentState(), "Throw");
}

TEST(BowlingFigures, PitcherKeepsFacingItsTarget) {
    TinyApp tiny;
    Pitcher* pitcher = nullptr;
    SceneObject* target = nullptr;
    LoadTiny(tiny.app, [&](Scene& scene) {
        target = scene.CreateObject("Batter");
        pitcher = scene.CreateObject("Bowler")->AddComponent<Pitcher>();
        pitcher->target = target;
    });
    // The two points lie on opposite sides, and the second is also raised, so the pitcher has to
    // turn far and tilt up, each within a single step.
    for (Vec3 at : {Vec3{5.0f, 0.0f, 5.0f}, Vec3{-8.0f, 2.0f, -1.0f}}) {
        target->SetPosition(at);
        tiny.app.Step();
        Vec3 to = glm::normalize(at - pitcher->object().position());
        // A dot product above 0.9999 means an angle of less than about 0.8 degrees.
        EXPECT_GT(glm::dot(pitcher->object().forward(), to), 0.9999f);
        // A level right-hand axis means he turns and tilts without rolling to one side.
        EXPECT_NEAR(pitcher->object().right().y, 0.0f, 1e-4f);
    }
}

TEST(BowlingFigures, CatcherShowsTheBallForTwoAndAHalfSeconds) {
    TinyApp tiny(0.05);
    BallCatcher* catcher = nullptr;
    SceneObject* inBall = nullptr;
    LoadTiny(tiny.app, [&](Scene& scene) {
        inBall = scene.CreateObject("HeldBall");
        // Hidden at first, so that seeing it active later can only be the work of CatchBall.
        inBall->SetActive(false);
        catcher = scene.CreateObject("Keeper")->AddComponent<BallCatcher>();
        catcher->inBall = inBall;
    });
    catcher->CallMethod("CatchBall");
    EXPECT_TRUE(inBall->activeSelf());
    // 2.4 and then 0.2 seconds bracket the limit: still shown at 2.4, hidden by 2.6.
    tiny.app.StepSeconds(2.4);
    EXPECT_TRUE(inBall->activeSelf());
    tiny.app.StepSeconds(0.2);
    EXPECT_FALSE(inBall->activeSelf());
}

}  // namespace
