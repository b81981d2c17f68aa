// Poses laid over a figure: stooped to the ball, the throwing hand is down at the ground in front
// of his feet, the feet on the ground; running with the bat, its blade points ahead and down at
// every point of the stride; and put back, the figure is exactly as its animator left it.
#include "dressing/body_pose.h"

#include <gtest/gtest.h>

#include <array>

#include "engine/backends/headless/headless_app.h"
#include "platform/figure.h"
#include "test_support.h"

using namespace engine;

namespace {

// A figure of a player's height standing at the origin, facing +z, with a bat in its right hand.
struct PosedFigure {
    testing_support::TempDir dir;
    HeadlessApp app{testing_support::QuietConfig(dir.path(), 1)};
    HumanoidFigure f;
    SceneObject* bat = nullptr;
    static constexpr float kBatLength = 2.6f;
    BodyOverlay overlay;
    PosedFigure() {
        app.RegisterScene("S", [&](Scene& s) {
            FigureDef def;
            def.height = 7.2f;
            f = BuildHumanoidFigure(s, *s.CreateObject("Player"), def);
            bat = s.CreateObject("Bat", f.rightHand);
            bat->SetLocalPosition({0, -0.5f * kBatLength, 0.1f});
        });
        app.LoadScene("S");
        overlay.Bind(*f.root);
    }
};

TEST(BodyPose, StoopedToTheBallTheThrowingHandIsAtTheGroundInFrontOfHisFeet) {
    PosedFigure p;
    ASSERT_TRUE(p.overlay.bound());
    p.overlay.Apply(StoopPose(1.0f), 1.0f);
    const Vec3 hand = p.f.rightHand->position();
    // The wrist within a hand's length of a ball lying on the ground, ahead of him.
    EXPECT_LT(hand.y, 1.0f);
    EXPECT_GT(hand.z, 0.8f);
    EXPECT_LT(hand.z, 2.0f);
    for (const SceneObject* foot : {p.f.leftFoot, p.f.rightFoot}) {
        EXPECT_GT(foot->position().y, -0.1f) << foot->name() << " under the ground";
        EXPECT_LT(foot->position().y, 0.5f) << foot->name() << " off the ground";
    }
    // Half-way down, the hand is half-way too.
    PosedFigure half;
    half.overlay.Apply(StoopPose(0.5f), 1.0f);
    EXPECT_GT(half.f.rightHand->position().y, hand.y + 0.5f);
}

TEST(BodyPose, RunningWithTheBatItsBladePointsAheadAndDownThroughTheStride) {
    for (float phase : {0.0f, 1.6f, 3.1f, 4.7f}) {
        SCOPED_TRACE(phase);
        PosedFigure p;
        p.overlay.Apply(RunningPose(phase, true), 1.0f);
        const Vec3 hand = p.f.rightHand->position();
        const Vec3 blade = p.bat->position() - p.bat->up() * (0.5f * PosedFigure::kBatLength);
        EXPECT_GT(blade.z, hand.z + 0.8f);
        EXPECT_LT(blade.y, hand.y - 0.5f);
        EXPECT_GT(blade.y, 0.2f) << "the blade drags on the ground";
    }
}

TEST(BodyPose, PutBackTheFigureIsAsItsAnimatorLeftItAndNoWeightMovesNothing) {
    PosedFigure p;
    const std::array<SceneObject*, 5> joints{p.f.hips, p.f.spine, p.f.rightUpperArm, p.f.leftThigh, p.f.rightShin};
    std::array<Quat, 5> before{};
    for (size_t i = 0; i < joints.size(); ++i) before[i] = joints[i]->localRotation();
    const Vec3 hips = p.f.hips->localPosition();
    p.overlay.Apply(RunningPose(1.0f, false), 0.0f);
    EXPECT_EQ(p.f.hips->localPosition(), hips);
    p.overlay.Apply(StoopPose(1.0f), 1.0f);
    EXPECT_NE(p.f.spine->localRotation(), before[1]);
    p.overlay.Restore();
    EXPECT_EQ(p.f.hips->localPosition(), hips);
    for (size_t i = 0; i < joints.size(); ++i) EXPECT_EQ(joints[i]->localRotation(), before[i]) << joints[i]->name();
}

}  // namespace
