// The match camera's three switches and its offset, and the two trigger behaviours that turn
// them off.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "camera/camera_controller.h"
#include "camera/out_trigger.h"
#include "camera/outside_trigger.h"
#include "engine/engine.h"
#include "platform/time.h"
#include "scene_helpers.h"

using namespace engine;
using scene_helpers::LoadTiny;
using scene_helpers::Sphere;
using scene_helpers::TinyApp;
using scene_helpers::Volume;

namespace {

// Straight up 9 and back 18 along z. These and the positions used below are whole numbers that a
// float holds exactly, so the tests can compare positions with EXPECT_EQ.
const Vec3 kOffset{0.0f, 9.0f, -18.0f};

struct CameraScene {
    TinyApp tiny;
    CameraController* cam = nullptr;
    SceneObject* anchor = nullptr;
    SceneObject* ball = nullptr;

    // Everything is wired inside the load callback, so the controller has both targets and its
    // offset before the first Step. Pass follow = false when a test places the camera by hand;
    // otherwise the next Step would move it back to the anchor.
    explicit CameraScene(bool follow = true) {
        LoadTiny(tiny.app, [&](Scene& scene) {
            anchor = scene.CreateObject("Anchor");
            anchor->SetPosition({0.0f, 0.0f, 5.0f});
            ball = scene.CreateObject("Ball");
            ball->SetTag("ball");
            ball->SetPosition({3.0f, 2.0f, 40.0f});
            cam = scene.CreateObject("Camera")->AddComponent<CameraController>();
            cam->target = anchor;
            cam->targetBall = ball;
            cam->camX = kOffset.x;
            cam->camY = kOffset.y;
            cam->camZ = kOffset.z;
            cam->isFollow = follow;
        });
    }
    SceneObject& camera() const { return cam->object(); }
    // Degrees of the camera's forward from the direction to `point`.
    float AimError(Vec3 point) const {
        // `point` must differ from the camera's position, because normalizing a zero vector gives
        // NaN.
        Vec3 to = glm::normalize(point - camera().position());
        // Rounding can lift the dot product of two unit vectors slightly above 1, where acos
        // returns NaN and EXPECT_LT would fail on a perfect aim. The min caps it.
        return glm::degrees(std::acos(std::min(1.0f, glm::dot(camera().forward(), to))));
    }
    // Heading in degrees from the x and z parts of the forward vector: 0 along +z, 90 along +x.
    // Height plays no part, so a tilt alone doesn't change it.
    float Yaw() const {
        Vec3 f = camera().forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }
};

TEST(CameraSwitches, FollowsAtAWorldOffsetAndEachReleaseDropsItByEight) {
    CameraScene s;
    // The turn test below uses this default as its factor of 5.
    EXPECT_EQ(s.cam->speed, 5.0f);
    s.tiny.app.Step();
    // Following has no easing: a single Step lands exactly on target plus offset, here (0, 9,
    // -13).
    EXPECT_EQ(s.camera().position(), s.anchor->position() + kOffset);

    // Two releases with no restore in between: the ball is followed, 16 lower.
    s.cam->ChangeTarget();
    // ChangeTarget picks the ball and ChangeValues lowers camY by 8. The drop adds up over calls:
    // 9, then 1, then -7.
    s.cam->ChangeValues();
    s.cam->ChangeTarget();
    s.cam->ChangeValues();
    EXPECT_EQ(s.cam->target, s.ball);
    EXPECT_EQ(s.cam->camY, kOffset.y - 16.0f);
    s.ball->SetPosition({1.0f, 3.0f, 30.0f});
    s.tiny.app.Step();
    EXPECT_EQ(s.camera().position(), s.ball->position() + kOffset - Vec3(0.0f, 16.0f, 0.0f));

    // Restored offsets and flags, but the ball stays the followed object.
    s.cam->CameraStop();
    // CameraStop comes first so that both flags hold the opposite of their restored values;
    // otherwise the two flag checks would pass even if InitialCamera left the flags alone.
    s.cam->InitialCamera();
    EXPECT_EQ(s.cam->camY, kOffset.y);
    EXPECT_TRUE(s.cam->isFollow);
    EXPECT_FALSE(s.cam->lookAtBall);
    EXPECT_EQ(s.cam->target, s.ball);
    // Taken before the Step, which moves the camera up 16 to (1, 12, 12). A turn still switched on
    // would show as a changed rotation.
    const Quat before = s.camera().rotation();
    s.tiny.app.Step();
    EXPECT_EQ(s.camera().position(), s.ball->position() + kOffset);
    // The horizontal turn was switched off again with the restore.
    EXPECT_EQ(s.camera().rotation(), before);
}

TEST(CameraSwitches, AfterCameraStopItStaysPutAndWatchesTheBall) {
    CameraScene s;
    s.tiny.app.Step();
    s.cam->CameraStop();
    EXPECT_FALSE(s.cam->isFollow);
    EXPECT_TRUE(s.cam->lookAtBall);
    const Vec3 where = s.camera().position();
    // Both objects move after the position is noted: the anchor would drag a camera that still
    // follows, and the ball forces a fresh aim.
    s.anchor->SetPosition({10.0f, 0.0f, 0.0f});
    s.ball->SetPosition({-6.0f, 4.0f, 20.0f});
    s.tiny.app.Step();
    EXPECT_EQ(s.camera().position(), where);
    EXPECT_LT(s.AimError(s.ball->position()), 0.01f);
}

TEST(CameraSwitches, WatchingTheBallOverridesTheTurn) {
    CameraScene s;
    // The turn step scales with game time, so time has to run or there would be no turn for the
    // watch to override.
    s.tiny.app.engine().time().SetTimeScale(1.0f);
    SceneObject* other = s.tiny.app.scene().CreateObject("Other");
    other->SetPosition({-30.0f, 0.0f, 0.0f});
    s.cam->ChangeTarget();
    // Turning toward one object while watching another: the watch wins every frame.
    s.cam->target = other;
    // The ball stays the watched object although `target` now names another one; targetBall and
    // target are separate fields.
    s.cam->lookAtBall = true;
    for (int i = 0; i < 30; ++i) {
        s.tiny.app.Step();
        EXPECT_LT(s.AimError(s.ball->position()), 0.01f);
    }
}

TEST(CameraSwitches, TurnStepGrowsWithElapsedTimeAndIsZeroAtTheStart) {
    // Follow is off so that the camera stays at the origin, where the ball at x = 10 lies at a
    // heading of exactly 90 degrees.
    CameraScene s(false);
    s.camera().SetPosition(Vec3(0.0f));
    s.camera().SetRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
    s.ball->SetPosition({10.0f, 5.0f, 0.0f});
    s.cam->ChangeTarget();

    // No scaled time has passed yet: no turn.
    Time& time = s.tiny.app.engine().time();
    // At scale 0 frames still run but time() stays at 0, which makes the turn step 0 as well.
    time.SetTimeScale(0.0f);
    s.tiny.app.Step(3);
    EXPECT_EQ(time.time(), 0.0f);
    EXPECT_NEAR(s.Yaw(), 0.0f, 1e-4f);

    time.SetTimeScale(1.0f);
    s.tiny.app.Step();
    // The step is total elapsed time times speed, in degrees, and not frame length times speed.
    // With frames of 1/60 s the first turn would be about 0.083 degrees and the second about
    // 0.167, so the turn speeds up as the game runs.
    EXPECT_NEAR(s.Yaw(), time.time() * 5.0f, 1e-3f);
    const float afterOne = s.Yaw();
    s.tiny.app.Step();
    EXPECT_NEAR(s.Yaw() - afterOne, time.time() * 5.0f, 1e-3f);

    // Within a few seconds it faces the target, level: only the heading turns.
    s.tiny.app.StepSeconds(4.0);
    // The steps add up to far more than 90 degrees by now, so this also shows that the turn stops
    // at the target instead of passing it.
    EXPECT_NEAR(s.Yaw(), 90.0f, 1e-2f);
    EXPECT_NEAR(s.camera().forward().y, 0.0f, 1e-4f);
}

struct TagCase {
    const char* name;
    const char* tag;
    bool switchesOff;
};

// GoogleTest finds this overload by argument type and prints the case name in place of the
// struct's raw bytes.
void PrintTo(const TagCase& c, std::ostream* os) { *os << c.name; }

// The tag tests are exact and case-sensitive.
class CameraOutTrigger : public ::testing::TestWithParam<TagCase> {};
class CameraOutsideTrigger : public ::testing::TestWithParam<TagCase> {};

TEST_P(CameraOutTrigger, BallLeavingTheVolumeStopsTheWatch) {
    const TagCase& c = GetParam();
    CameraScene s;
    Scene& scene = s.tiny.app.scene();
    // Set by hand, since the scene starts with the watch off and the test needs something to
    // switch off.
    s.cam->lookAtBall = true;
    Volume(scene, "Watch", "Untagged", Vec3(0.0f), Vec3(1.0f))->AddComponent<OutTrigger>()->cameraController = s.cam;
    Rigidbody* mover = Sphere(scene, "Mover", c.tag, {0.0f, 0.0f, -3.0f});
    mover->SetVelocity({0.0f, 0.0f, 10.0f});
    s.tiny.app.StepSeconds(0.25);
    // Inside: nothing yet.
    EXPECT_TRUE(s.cam->lookAtBall);
    // At 10 units a second from z = -3 the mover was near z = -0.5 at the first check and is near
    // z = 2.5 now, beyond the volume.
    s.tiny.app.StepSeconds(0.3);
    EXPECT_EQ(s.cam->lookAtBall, !c.switchesOff);
}

INSTANTIATE_TEST_SUITE_P(CameraTags, CameraOutTrigger,
                         ::testing::Values(TagCase{"Ball", "ball", true}, TagCase{"WrongCase", "Ball", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(CameraOutsideTrigger, CarrierEnteringTheVolumeStopsTheFollow) {
    const TagCase& c = GetParam();
    CameraScene s;
    Scene& scene = s.tiny.app.scene();
    Volume(scene, "Boundary", c.tag, Vec3(0.0f), Vec3(1.0f));
    Rigidbody* carrier = Sphere(scene, "Carrier", "Untagged", {0.0f, 0.0f, -3.0f});
    // The roles are swapped compared with the test above: the behaviour rides on the moving
    // carrier, and the tag it looks for is on the volume.
    carrier->object().AddComponent<OutsideTrigger>()->cameraController = s.cam;
    carrier->SetVelocity({0.0f, 0.0f, 10.0f});
    s.tiny.app.StepSeconds(0.1);
    EXPECT_TRUE(s.cam->isFollow);
    // The carrier was at z = -2, still outside, at the first check. It is at z = 0 now, so
    // entering is enough and it need not leave.
    s.tiny.app.StepSeconds(0.2);
    EXPECT_EQ(s.cam->isFollow, !c.switchesOff);
}

INSTANTIATE_TEST_SUITE_P(CameraTags, CameraOutsideTrigger,
                         ::testing::Values(TagCase{"Outside", "outsideTrigger", true},
                                           TagCase{"WrongCase", "OutsideTrigger", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
