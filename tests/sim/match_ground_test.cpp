// What the match ground does around the delivery cycle, in the real scene "Game": the camera turns
// to the ball at the release and follows it, the keeper takes what gets past the stumps, the pads
// brake the ball only with the "isLBW" option, an unpressed batter swings quicker, and none of it
// keeps a delivery from ending.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "camera/camera_controller.h"
#include "camera/mirror_camera.h"
#include "core/ball.h"
#include "core/game_manager.h"
#include "core/static_manager.h"
#include "dressing/ik_control.h"
#include "engine/backends/headless/headless_app.h"
#include "engine/runtime/runtime.h"
#include "platform/animation.h"
#include "platform/figure.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "scenes/match_hud.h"
#include "scenes/match_layout.h"
#include "scenes/scenes.h"
#include "sim/held_ball.h"
#include "test_support.h"

using namespace engine;

namespace {

constexpr Vec2 kOpenSpace{960.0f, 1040.0f};
constexpr int kDeliveryFrames = 60 * 20;

struct GameRun {
    explicit GameRun(const char* isLBW = nullptr) : app(testing_support::QuietConfig(dir.path(), 3)) {
        StaticManager::ResetToDefaults();
        StaticManager::selectedTeam = "Bayside Comets";
        if (isLBW) app.engine().context().prefs->SetString("isLBW", isLBW);
        scenes::RegisterGameScenes(app.engine().runtime());
        app.LoadScene(scenes::kGameScene);
        game = StaticManager::gameManager;
        camera =
            app.engine().runtime().ActiveScene().FindPath("MatchCamera")->GetComponent<CameraController>();
    }

    Ball& ball() { return *game->ball; }
    Rigidbody& ballRb() { return *ball().object().GetComponent<Rigidbody>(); }
    SceneObject& Find(const std::string& path) {
        return *app.engine().runtime().ActiveScene().FindPath(path);
    }
    bool Released() { return ball().object().parent() == nullptr; }

    // Taps, presses a hit button while the ball is in zone `pressIn` (never when null), and plays
    // until the result is in. `atRelease` runs on the frame the ball leaves the hand.
    bool PlayDelivery(const Point* pressIn, const std::function<void()>& atRelease = nullptr,
                      const std::function<void()>& eachFrame = nullptr) {
        app.Tap(kOpenSpace);
        app.Step();
        if (StaticManager::isPaused != kRunning) return false;
        bool pressed = false, released = false;
        for (int frame = 0; frame < kDeliveryFrames; ++frame) {
            if (StaticManager::isPaused == kWaitingForTap || StaticManager::isPaused == kMatchOver)
                return true;
            if (!released && Released()) {
                released = true;
                if (atRelease) atRelease();
            }
            if (pressIn && !pressed && StaticManager::isGone && ball().point == *pressIn)
                pressed = app.Click(scenes::kRightHitButtonPath);
            app.Step();
            if (eachFrame) eachFrame();
        }
        return false;
    }

    testing_support::TempDir dir;
    HeadlessApp app;
    GameManager* game = nullptr;
    CameraController* camera = nullptr;
};

TEST(MatchGroundTest, CameraTurnsToTheBallAtTheReleaseAndFollowsItEveryDelivery) {
    GameRun run;
    ASSERT_NE(run.camera, nullptr);
    SceneObject& cameraObj = run.camera->object();
    const Vec3 opening = cameraObj.position();
    const Vec3 openingForward = cameraObj.forward();
    for (int delivery = 0; delivery < 3; ++delivery) {
        SCOPED_TRACE("delivery " + std::to_string(delivery));
        Vec3 atRelease{0.0f};
        bool released = false;
        float farthest = 0.0f;
        const Point six = Point::Six;
        ASSERT_TRUE(run.PlayDelivery(
            delivery == 1 ? nullptr : &six,
            [&] {
                atRelease = cameraObj.position();
                released = true;
                // The release has just handed the camera the ball, 8 lower than the opening offset.
                EXPECT_EQ(run.camera->target, &run.ball().object());
                EXPECT_FLOAT_EQ(run.camera->camY, scenes::layout::kCameraOffset.y - 8.0f);
            },
            [&] {
                if (released) farthest = std::max(farthest, glm::length(cameraObj.position() - atRelease));
            }));
        // Between release and report the camera went with the ball, tens of units down the pitch.
        EXPECT_GT(farthest, 20.0f);
        // Behind the scoreboard it shows the ground as the match opened, whatever it last watched.
        EXPECT_LT(glm::length(cameraObj.position() - opening), 1e-3f);
        EXPECT_GT(glm::dot(cameraObj.forward(), openingForward), 0.9999f);
    }
    // Every animation event of the figures found its receiver.
    EXPECT_FALSE(run.app.engine().context().log->Contains("has no receiver"));
}

TEST(MatchGroundTest, KeeperTakesOnlyABallThatGetsPastTheStumpsAndTheSwingQuickensOnlyUnpressed) {
    GameRun run;
    SceneObject& gloves = run.Find("Keeper/" + std::string(HumanoidFigure::kRightHand) + "/BallInGloves");
    Animator& batter = *run.Find("Batter").GetComponent<Animator>();
    // Pressed in the first zone, before the ball reaches the swing-speed zone.
    const Point one = Point::One;
    ASSERT_TRUE(run.PlayDelivery(&one));
    EXPECT_FALSE(gloves.activeSelf());
    // The press paced a slower stroke to meet the ball, and the swing-speed zone left it alone.
    EXPECT_LT(batter.GetFloat("Speed"), 1.0f);
    EXPECT_GE(batter.GetFloat("Speed"), 0.5f);
    EXPECT_TRUE(run.camera->isFollow);

    bool shown = false;
    run.app.Tap(kOpenSpace);
    run.app.Step();
    ASSERT_TRUE(run.app.RunUntil(
        [&] {
            shown = shown || gloves.activeSelf();
            return StaticManager::isPaused == kWaitingForTap;
        },
        kDeliveryFrames));
    EXPECT_TRUE(shown);
    EXPECT_EQ(batter.GetFloat("Speed"), 1.25f);
    // The camera stopped at the stumps instead of chasing the ball through the batter.
    EXPECT_FALSE(run.camera->isFollow);
}

// The ball's path and the distance from the bowler's palm to it, frame by frame through a
// delivery's run-up and the first frames after the release.
// The action holds the ball away from where the drawn hand's own keys put it, so only the IK
// brings the hand there.
HeldBall WatchTheHeldBall(bool reach) {
    GameRun run;
    run.Find("Bowler").GetComponent<IKControl>()->SetEnabled(reach);
    SceneObject& grip =
        run.Find("Bowler/BallCarrierHips/Spine/Chest/BallCarrier/Forearm/Grip");
    grip.SetLocalPosition(grip.localPosition() + Vec3(0.5f, 0.1f, 0.4f));
    SceneObject& palm = run.Find("Bowler/" + std::string(HumanoidFigure::kRightHand) + "/Palm");
    // In the run-up the drawn bowler is behind the ball, carrying its drawn twin instead.
    SceneObject& runUpBall = run.Find("Bowler/RunUpBall");
    HeldBall seen;
    run.app.Tap(kOpenSpace);
    for (int frame = 0; frame < 300 && (!seen.releaseFrame || frame < int(seen.releaseFrame) + 10); ++frame) {
        run.app.Step();
        if (!seen.releaseFrame && run.Released()) seen.releaseFrame = seen.path.size();
        seen.path.push_back(run.ball().object().position());
        const bool drawn = run.ball().object().GetComponent<MeshRenderer>()->enabled();
        EXPECT_NE(drawn, runUpBall.activeSelf());
        if (runUpBall.activeSelf()) ++seen.runUpFrames;
        seen.palmGap.push_back(
            glm::distance(palm.position(), (drawn ? run.ball().object() : runUpBall).position()));
    }
    return seen;
}

TEST(MatchGroundTest, BowlersHandReachesForTheHeldBallUntilTheReleaseAndNeverMovesIt) {
    const HeldBall reached = WatchTheHeldBall(true);
    const HeldBall free = WatchTheHeldBall(false);
    // The run-up takes the whole wait before the throw and most of the bowling stride.
    ASSERT_GT(reached.releaseFrame, 60u);
    // Running in over most of the wait, standing still for the gather.
    EXPECT_GT(reached.runUpFrames, 40u);
    EXPECT_LT(reached.runUpFrames, 60u);
    ExpectTheHandHoldsTheBallWithoutMovingIt(reached, free);
    // Let go at the release: the ball flies on and the hand goes with the follow-through.
    EXPECT_GT(reached.palmGap.back(), 3.0f);
}

Vec3 Projected(const Mat4& viewProjection, Vec3 world) {
    const Vec4 clip = viewProjection * Vec4(world, 1.0f);
    return clip.w > 0.0f ? Vec3(clip) / clip.w : Vec3(10.0f);
}

TEST(MatchGroundTest, BallTrailDrawsOnlyTheFlightFromTheReleaseNeverTheBowlingArm) {
    GameRun run;
    TrailRenderer& trail = *run.ball().object().GetComponent<TrailRenderer>();
    // A six first, whose return throw hides the match ball's trail until the next delivery.
    for (const bool hit : {true, false}) {
        SCOPED_TRACE(hit ? "hit for six" : "not hit");
        run.app.Tap(kOpenSpace);
        run.app.Step();
        ASSERT_EQ(StaticManager::isPaused, kRunning);
        // Cleared at the reset and empty through the whole run-up.
        int heldFrames = 0;
        for (; !run.Released() && heldFrames < 600; ++heldFrames) {
            EXPECT_TRUE(trail.points().empty());
            run.app.Step();
        }
        ASSERT_TRUE(run.Released());
        ASSERT_GT(heldFrames, 60);
        const Vec3 release = run.ball().object().position();
        run.app.StepSeconds(0.1);
        // Drawn, and starting where the hand let go.
        EXPECT_TRUE(trail.enabled());
        ASSERT_GE(trail.points().size(), 2u);
        EXPECT_LT(glm::distance(trail.points().front().position, release), 1e-4f);
        const Point six = Point::Six;
        bool pressed = !hit;
        ASSERT_TRUE(run.app.RunUntil(
            [&] {
                if (!pressed && StaticManager::isGone && run.ball().point == six)
                    pressed = run.app.Click(scenes::kRightHitButtonPath);
                return StaticManager::isPaused == kWaitingForTap;
            },
            kDeliveryFrames));
        EXPECT_TRUE(pressed);
    }
}

// Where the blimp shows on the screen, in the HUD's reference pixels, with its centre at `at`:
// the box around its envelope, nose along x.
Rect BlimpOnScreen(const Camera& camera, Vec3 at) {
    const Mat4 viewProjection = camera.projectionMatrix(camera.aspect()) * camera.viewMatrix();
    Vec2 lo(1e9f), hi(-1e9f);
    for (float x : {-15.0f, 15.0f})
        for (float y : {-4.5f, 4.5f})
            for (float z : {-4.5f, 4.5f}) {
                const Vec3 ndc = Projected(viewProjection, at + Vec3(x, y, z));
                const Vec2 px((ndc.x + 1.0f) * 0.5f * kReferenceWidth, (1.0f - ndc.y) * 0.5f * kReferenceHeight);
                lo = glm::min(lo, px);
                hi = glm::max(hi, px);
            }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST(MatchGroundTest, BlimpSwingsClearOfTheHudPanelsThroughADeliveryAndIsSeenAsTheBallComes) {
    GameRun run;
    const Camera& match = *run.camera->object().GetComponent<Camera>();
    const Vec3 start = run.Find("Blimp").position();
    std::vector<Rect> panels;
    for (const char* path : {"Canvas/TopLeftUI", "Canvas/TopRightUI", scenes::kPauseButtonPath})
        panels.push_back(run.Find(path).GetComponent<RectTransform>()->ScreenRect());
    // Every view of a delivery up to the stumps: the camera at rest, its run-up move and the ride
    // down the pitch with the ball. (Once the ball is past the stumps the camera, standing off to
    // the batter's side, turns after it toward the keeper and sweeps the sky across the picture.)
    auto look = [&] {
        for (float along = 0.0f; along <= 20.0f; along += 2.0f) {
            const Rect seen = BlimpOnScreen(match, start + Vec3(along, 0, 0));
            for (const Rect& panel : panels)
                if (Overlap(seen, panel)) return false;
        }
        return true;
    };
    // Its whole swing in the upper half of the picture.
    auto shown = [&] {
        for (float along = 0.0f; along <= 20.0f; along += 2.0f) {
            const Rect seen = BlimpOnScreen(match, start + Vec3(along, 0, 0));
            if (seen.x < 0.0f || seen.x + seen.width > kReferenceWidth || seen.y < 0.0f ||
                seen.y + seen.height > kReferenceHeight / 2)
                return false;
        }
        return true;
    };
    run.app.Step();
    EXPECT_TRUE(look()) << "at rest";
    run.app.Tap(kOpenSpace);
    run.app.Step();
    int frames = 0, ride = 0, shownInRide = 0;
    for (; StaticManager::isPaused == kRunning && frames < kDeliveryFrames; ++frames) {
        run.app.Step();
        if (run.ball().timing.approachEnded()) continue;
        if (!look()) {
            ADD_FAILURE() << "behind a panel at frame " << frames;
            break;
        }
        if (run.Released()) {
            ++ride;
            shownInRide += shown();
        }
    }
    ASSERT_NE(StaticManager::isPaused, kRunning);
    // Watched for the whole ride down the pitch, more than a second of it.
    EXPECT_GT(ride, 60);
    EXPECT_EQ(shownInRide, ride);
}

TEST(MatchGroundTest, BigScreenMirrorsThePitchIntoItsGlassWhereTheMatchCameraSeesIt) {
    GameRun run;
    SceneObject& lens = run.Find("BigScreen/BigScreenCamera");
    const Camera& screen = *lens.GetComponent<Camera>();
    const Camera& match = *run.camera->object().GetComponent<Camera>();
    EXPECT_TRUE(lens.GetComponent<MirrorCamera>()->isMirror);
    // Drawn first, so the match camera shows a fresh picture, and not every frame.
    EXPECT_LT(screen.depth, match.depth);
    EXPECT_GT(screen.refreshFrames, 1);
    const SceneObject& glass = run.Find("BigScreen/ScreenGlass");
    EXPECT_EQ(glass.GetComponent<MeshRenderer>()->material().mainTexture, screen.targetTexture);

    // The batter is in the picture, on the other side from where the plain lens would show him.
    const Mat4 plainLens =
        glm::perspective(glm::radians(screen.fieldOfView), screen.aspect(), screen.nearClip, screen.farClip);
    const Vec3 batter = run.Find("Batter").position() + Vec3(0, 3, 0);
    const Vec3 mirrored = Projected(screen.projectionMatrix(screen.aspect()) * screen.viewMatrix(), batter);
    const Vec3 plain = Projected(plainLens * screen.viewMatrix(), batter);
    EXPECT_NEAR(mirrored.x, -plain.x, 1e-4f);
    EXPECT_NEAR(mirrored.y, plain.y, 1e-4f);
    EXPECT_LT(std::fabs(mirrored.x), 0.5f);
    EXPECT_LT(std::fabs(mirrored.y), 0.5f);

    // The match camera has the glass in view before the delivery and as the ball leaves the hand.
    auto glassInView = [&] {
        const Vec3 p =
            Projected(match.projectionMatrix(match.aspect()) * match.viewMatrix(), glass.position());
        return std::fabs(p.x) < 0.9f && std::fabs(p.y) < 0.9f;
    };
    run.app.Step();
    EXPECT_TRUE(glassInView());
    bool seenAtRelease = false;
    ASSERT_TRUE(run.PlayDelivery(nullptr, [&] { seenAtRelease = glassInView(); }));
    EXPECT_TRUE(seenAtRelease);
    EXPECT_FALSE(run.app.engine().context().render->invertCulling());
}

struct LbwCase {
    const char* name;
    const char* option;
    float dragAfterAnOut;
};

void PrintTo(const LbwCase& c, std::ostream* os) { *os << c.name; }

class MatchGroundPads : public testing::TestWithParam<LbwCase> {};

TEST_P(MatchGroundPads, BrakeOnlyWithTheOptionAndNeverAHitBall) {
    const LbwCase& c = GetParam();
    GameRun run(c.option);
    const Point six = Point::Six;
    ASSERT_TRUE(run.PlayDelivery(&six));
    // The hit ball flew unbraked and the camera stopped following it at the rope.
    EXPECT_EQ(run.ballRb().drag(), 0.0f);
    EXPECT_FALSE(run.camera->isFollow);

    // An unhit ball still ends its delivery, braked at the pads when the option is on.
    ASSERT_TRUE(run.PlayDelivery(nullptr));
    EXPECT_FLOAT_EQ(run.ballRb().drag(), c.dragAfterAnOut);
    EXPECT_EQ(run.ball().point, Point::Zero);
}

INSTANTIATE_TEST_SUITE_P(LbwOption, MatchGroundPads,
                         testing::Values(LbwCase{"On", "LBW", 0.1f}, LbwCase{"Absent", nullptr, 0.0f},
                                         LbwCase{"OtherText", "lbw", 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
