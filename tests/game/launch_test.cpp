// The launch solver through both launchers: the worked arc, the cases with no finite solution
// (velocity left alone, gravity still set), a real flight onto the target and the path preview.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/engine.h"
#include "flight/ball_launcher.h"
#include "flight/ball_launcher2.h"
#include "platform/input.h"
#include "platform/render.h"
#include "scene_helpers.h"

using namespace engine;
using scene_helpers::LoadTiny;
using scene_helpers::Sphere;

namespace {

// Non-zero on purpose. The unsolvable cases expect exactly this velocity back, so a launch that
// zeroed or partly overwrote it would fail the comparison.
constexpr Vec3 kStill{1.0f, 2.0f, 3.0f};

// One row of the table. `velocity` and `time` are read only when `solves` is true, so the
// unsolvable rows leave them empty.
struct SolveCase {
    const char* name;
    Vec3 target;  // the ball starts at the origin
    float h;
    float gravity;
    bool solves;
    Vec3 velocity;  // when it solves
    float time;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// SolveCase. Failures then print the case name instead of raw bytes.
void PrintTo(const SolveCase& c, std::ostream* os) { *os << c.name; }

class LaunchSolver : public ::testing::TestWithParam<SolveCase> {};

// The gravity and useGravity checks run for every row, before the branch on `solves`: a launch
// without a solution still changes the world's gravity, and only the velocity write is held back.
TEST_P(LaunchSolver, SetsGravityAndAFiniteVelocityOnly) {
    const SolveCase& c = GetParam();
    scene_helpers::TinyApp tiny;
    HeadlessApp& app = tiny.app;
    BallLauncher* launcher = nullptr;
    Rigidbody* ball = nullptr;
    SceneObject* target = nullptr;
    LoadTiny(app, [&](Scene& scene) {
        ball = Sphere(scene, "Ball", "ball", Vec3(0.0f));
        target = scene.CreateObject("Target");
        target->SetPosition(c.target);
        launcher = scene.CreateObject("Bowler")->AddComponent<BallLauncher>();
        launcher->ball = ball;
        launcher->h = c.h;
        launcher->gravity = c.gravity;
    });
    ball->SetVelocity(kStill);
    launcher->Launch(target);

    EXPECT_EQ(app.context().physics->gravity(), Vec3(0.0f, c.gravity, 0.0f));
    EXPECT_TRUE(ball->useGravity());
    Vec3 v = ball->velocity();
    if (!c.solves) {
        EXPECT_EQ(v, kStill);
        return;
    }
    EXPECT_NEAR(v.x, c.velocity.x, 1e-3f);
    EXPECT_NEAR(v.y, c.velocity.y, 1e-3f);
    EXPECT_NEAR(v.z, c.velocity.z, 1e-3f);
    // No frame is stepped after Launch, so the ball is still at the origin and the data worked out
    // again here describes the same arc.
    EXPECT_NEAR(launcher->CalculateLaunchData().timeToTarget, c.time, 1e-3f);
}

// sqrt(5) = 2.23607: rise and fall of the worked arc (h 5, gravity -2).
constexpr float kR5 = 2.23607f;

// With height h, gravity g and target height y, the rise takes sqrt(-2h/g) and the fall
// sqrt(2(y-h)/g). LevelTarget gives sqrt(5) for each, so x speed is 4 / 4.472 = 0.894. AboveApex
// needs the root of 2(6-5)/-2 = -1 and PositiveGravity the root of -2*5/2 = -5, so neither has a
// real time.
INSTANTIATE_TEST_SUITE_P(
    LaunchCases, LaunchSolver,
    ::testing::Values(
        // Level target: T = 2 sqrt(5), vertical speed sqrt(20).
        SolveCase{"LevelTarget", {4, 0, 8}, 5, -2, true, {4 / (2 * kR5), 2 * kR5, 8 / (2 * kR5)}, 2 * kR5},
        // At the top of the arc: no fall, T is the rise alone.
        SolveCase{"AtApexHeight", {4, 5, 8}, 5, -2, true, {4 / kR5, 2 * kR5, 8 / kR5}, kR5},
        // Positive gravity with a negative height mirrors the arc: it starts downward.
        SolveCase{"MirroredArc", {4, 0, 8}, -5, 2, true, {4 / (2 * kR5), -2 * kR5, 8 / (2 * kR5)}, 2 * kR5},
        SolveCase{"AboveApex", {4, 6, 8}, 5, -2, false, {}, 0},
        SolveCase{"PositiveGravity", {4, 0, 8}, 5, 2, false, {}, 0},
        // T = 0: an infinite horizontal speed.
        SolveCase{"ZeroHeightLevel", {4, 0, 8}, 0, -2, false, {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LaunchSolverEdge, WithoutABallOnlyTheGravityChanges) {
    scene_helpers::TinyApp tiny;
    HeadlessApp& app = tiny.app;
    BallLauncher* launcher = nullptr;
    SceneObject* target = nullptr;
    LoadTiny(app, [&](Scene& scene) {
        target = scene.CreateObject("Target");
        launcher = scene.CreateObject("Bowler")->AddComponent<BallLauncher>();
    });
    // `ball` was never assigned, so Launch has to set the gravity without touching a body.
    launcher->Launch(target);
    // The test sets no gravity on the launcher, so -2 is the component's own default.
    EXPECT_EQ(app.context().physics->gravity(), Vec3(0.0f, -2.0f, 0.0f));
}

// Steps one physics step per frame and returns the closest the ball came to `point`, with when.
std::pair<float, float> ClosestApproach(HeadlessApp& app, Rigidbody* ball, Vec3 point, float seconds) {
    float best = std::numeric_limits<float>::max();
    float at = 0.0f;
    // Times are counted from this call, so it must directly follow the launch if `at` is to be
    // compared with a flight time.
    const float start = app.engine().time().time();
    // One step per frame holds only if the app was built with Time::kFixedStep as its frame time,
    // as both callers do.
    for (int i = 0; i < static_cast<int>(seconds / Time::kFixedStep); ++i) {
        app.Step();
        float d = glm::length(ball->object().position() - point);
        // Strictly less, so of equally close frames the earliest one gives the time.
        if (d < best) {
            best = d;
            at = app.engine().time().time() - start;
        }
    }
    return {best, at};
}

TEST(LaunchFlight, BallLandsOnTheTargetUnderRealPhysics) {
    scene_helpers::TinyApp tiny(Time::kFixedStep);
    HeadlessApp& app = tiny.app;
    BallLauncher* launcher = nullptr;
    Rigidbody* ball = nullptr;
    SceneObject* target = nullptr;
    const Vec3 spot{1.0f, 0.0f, 4.0f};
    LoadTiny(app, [&](Scene& scene) {
        ball = Sphere(scene, "Ball", "ball", {0.0f, 3.0f, 20.0f});
        target = scene.CreateObject("Spot");
        target->SetPosition(spot);
        launcher = scene.CreateObject("Bowler")->AddComponent<BallLauncher>();
        launcher->ball = ball;
        launcher->gravity = -20.0f;
        launcher->h = 4.0f;
    });
    launcher->Launch(target);
    // Read before any stepping, while the ball is still at its launch point. Rising 1 from y 3 to
    // the apex would not be h 4: h counts from the ball, so the apex is at y 7, the rise takes
    // sqrt(8/20) = 0.632 s, the fall sqrt(14/20) = 0.837 s, and the flight about 1.469 s.
    const float flight = launcher->CalculateLaunchData().timeToTarget;
    // The extra half second lets the ball go past the spot, so the closest approach lies inside
    // the sampled window and not at its end.
    auto [distance, when] = ClosestApproach(app, ball, spot, flight + 0.5f);
    EXPECT_LT(distance, 0.3f);
    // The position is sampled once per physics step, so the moment of arrival can only be known to
    // within a step or so.
    EXPECT_NEAR(when, flight, 2 * Time::kFixedStep);
}

TEST(LaunchTestLauncher, PreviewDrawsThirtyGreenSegmentsAndSpaceLaunchesFromTheHand) {
    scene_helpers::TinyApp tiny(Time::kFixedStep);
    HeadlessApp& app = tiny.app;
    BallLauncher2* launcher = nullptr;
    Rigidbody* ball = nullptr;
    SceneObject* hand = nullptr;
    const Vec3 spot{-2.0f, 0.0f, 6.0f};
    LoadTiny(app, [&](Scene& scene) {
        hand = scene.CreateObject("Hand");
        hand->SetPosition({0.0f, 2.0f, 25.0f});
        RigidbodyDef held;
        // Gravity starts on so that the later check for it being off proves the launcher switched
        // it off while the ball is held.
        held.useGravity = true;
        ball = Sphere(scene, "Ball", "ball", {0.0f, 2.0f, 25.0f}, held, hand);
        SceneObject* target = scene.CreateObject("Spot");
        target->SetPosition(spot);
        launcher = scene.CreateObject("Launcher")->AddComponent<BallLauncher2>();
        launcher->ball = ball;
        launcher->target = target;
        launcher->debugPath = true;
    });
    // Hangs where it was placed until launched.
    app.Step(5);
    EXPECT_FALSE(ball->useGravity());
    EXPECT_EQ(ball->object().parent(), hand);

    const auto& lines = app.engine().render().lines();
    // An assertion, not an expectation, because front() and back() below need a list that is not
    // empty.
    ASSERT_EQ(lines.size(), 30u);
    for (const DebugLine& line : lines) EXPECT_EQ(line.color, (Color{0.0f, 1.0f, 0.0f, 1.0f}));
    EXPECT_LT(glm::length(lines.front().from - ball->position()), 1e-4f);
    // Compared exactly: each segment must start at the very point where the last one ended, so the
    // path has no gaps between the ball and the spot.
    for (size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i].from, lines[i - 1].to);
    EXPECT_LT(glm::length(lines.back().to - spot), 1e-3f);

    const Vec3 before = ball->object().position();
    app.engine().input().QueueKeyDown(Key::Space);
    app.Step();
    EXPECT_EQ(ball->object().parent(), nullptr);
    // World positions are compared, so leaving the hand must not make the ball jump by the
    // parent's offset.
    EXPECT_LT(glm::length(ball->object().position() - before), 1e-4f);
    // Neither gravity nor height is set in this test, so -18 is the default of BallLauncher2.
    EXPECT_EQ(app.context().physics->gravity(), Vec3(0.0f, -18.0f, 0.0f));
    EXPECT_TRUE(ball->useGravity());
    EXPECT_LT(ClosestApproach(app, ball, spot, 4.0f).first, 0.4f);
}

}  // namespace
