// The follow cameras' placement and smoothing, and the mirrored camera's matrices and culling.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "camera/camera_follow.h"
#include "camera/follow_position.h"
#include "camera/look_at_y.h"
#include "camera/mirror_camera.h"
#include "camera/smooth_follow.h"
#include "platform/render.h"
#include "platform/time.h"
#include "scene_helpers.h"

using namespace engine;
using scene_helpers::LoadTiny;
using scene_helpers::TinyApp;

namespace {

struct FollowScene {
    TinyApp tiny;
    SceneObject* target = nullptr;
    SceneObject* follower = nullptr;

    explicit FollowScene(double frameTime = 1.0 / 60.0) : tiny(frameTime) {
        LoadTiny(tiny.app, [&](Scene& scene) {
            target = scene.CreateObject("Target");
            target->SetPosition({4.0f, 1.0f, 30.0f});
            follower = scene.CreateObject("Follower");
            follower->SetPosition({0.0f, 0.0f, 0.0f});
        });
    }
};

struct PlacementCase {
    const char* name;
    float followAngle;
    Vec3 expectedXZ;  // relative to the target
};

void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

class SmoothFollowPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(SmoothFollowPlacement, StandsAtTheAngleAndSmoothsOnlyTheHeight) {
    const PlacementCase& c = GetParam();
    FollowScene s;
    auto* follow = s.follower->AddComponent<SmoothFollow>();
    follow->target = s.target;
    follow->followAngle = c.followAngle;
    s.tiny.app.Step();
    const Vec3 goal = s.target->position();
    const Vec3 p = s.follower->position();
    EXPECT_NEAR(p.x, goal.x + c.expectedXZ.x, 1e-4f);
    EXPECT_NEAR(p.z, goal.z + c.expectedXZ.z, 1e-4f);
    // One thirtieth of the gap to target height + 5 closes each frame at 60 frames per second.
    float gap = goal.y + 5.0f;
    EXPECT_NEAR(p.y, gap / 30.0f, 1e-4f);
    gap -= p.y;
    s.tiny.app.Step();
    EXPECT_NEAR(gap - (goal.y + 5.0f - s.follower->position().y), gap / 30.0f, 1e-4f);
    // Aimed at the target.
    const Vec3 to = glm::normalize(goal - s.follower->position());
    EXPECT_GT(glm::dot(s.follower->forward(), to), 0.9999f);
}

INSTANTIATE_TEST_SUITE_P(Angles, SmoothFollowPlacement,
                         ::testing::Values(PlacementCase{"Behind", 0.0f, {0.0f, 0.0f, -10.0f}},
                                           PlacementCase{"Side", 90.0f, {-10.0f, 0.0f, 0.0f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FollowCameras, WithoutATargetNothingMoves) {
    FollowScene s;
    auto* smooth = s.follower->AddComponent<SmoothFollow>();
    auto* glide = s.follower->AddComponent<CameraFollow>();
    auto* look = s.follower->AddComponent<LookAtY>();
    auto* copy = s.follower->AddComponent<FollowPosition>();
    (void)smooth;
    (void)look;
    (void)copy;
    glide->target = s.target;
    s.tiny.app.Step(5);
    const Vec3 moving = s.follower->position();
    EXPECT_NE(moving, Vec3(0.0f));
    // The glide loses its target: the object stops where it is.
    glide->target = nullptr;
    s.tiny.app.Step(5);
    EXPECT_EQ(s.follower->position(), moving);
}

TEST(FollowCameras, CameraFollowGlidesCriticallyDampedOntoTargetPlusOffset) {
    FollowScene s;
    auto* glide = s.follower->AddComponent<CameraFollow>();
    glide->target = s.target;
    glide->offSet = {0.0f, 3.0f, -6.0f};
    const Vec3 goal = s.target->position() + glide->offSet;
    float lastDistance = glm::length(goal);
    // Never overshoots: the distance only shrinks, and it is most of the way after twice the
    // smoothing time.
    for (int i = 0; i < 36; ++i) {
        s.tiny.app.Step();
        const float d = glm::length(goal - s.follower->position());
        EXPECT_LE(d, lastDistance);
        lastDistance = d;
    }
    EXPECT_LT(lastDistance, 0.2f * glm::length(goal));
    s.tiny.app.StepSeconds(3.0);
    EXPECT_LT(glm::length(goal - s.follower->position()), 1e-2f);
    EXPECT_GT(glm::dot(goal - s.follower->position(), Vec3(0.0f, 0.0f, 1.0f)), -1e-3f);
}

TEST(FollowCameras, CameraFollowStepsByThePhysicsStepWhateverTheFrame) {
    // Long frames run several physics steps each; every step smooths by the step's length.
    FollowScene s(0.1);
    auto* glide = s.follower->AddComponent<CameraFollow>();
    glide->target = s.target;
    s.tiny.app.Step(3);
    const int steps = static_cast<int>(std::lround(s.tiny.app.engine().time().time() / 0.02));
    ASSERT_GT(steps, 5);
    Vec3 expected(0.0f), velocity(0.0f);
    for (int i = 0; i < steps; ++i)
        expected = SmoothDamp(expected, s.target->position(), velocity, 0.3f, 0.02f);
    EXPECT_LT(glm::distance(s.follower->position(), expected), 1e-3f);
}

TEST(FollowCameras, LookAtYSettlesLevelFacingTheTargetsHeading) {
    FollowScene s(0.02);
    s.target->SetPosition({10.0f, 500.0f, 10.0f});
    auto* look = s.follower->AddComponent<LookAtY>();
    look->target = s.target;
    // At 50 frames per second or slower the turn completes at once.
    s.tiny.app.Step();
    const Vec3 f = s.follower->forward();
    EXPECT_NEAR(f.y, 0.0f, 1e-5f);
    EXPECT_NEAR(glm::degrees(std::atan2(f.x, f.z)), 45.0f, 1e-3f);
    // Straight above: no heading to turn to, the rotation stays.
    s.target->SetPosition({0.0f, 20.0f, 0.0f});
    s.tiny.app.Step();
    EXPECT_NEAR(glm::degrees(std::atan2(s.follower->forward().x, s.follower->forward().z)), 45.0f, 1e-3f);
}

TEST(FollowCameras, FollowPositionCopiesTheTargetEveryFrame) {
    FollowScene s;
    s.follower->AddComponent<FollowPosition>()->target = s.target;
    s.tiny.app.Step();
    EXPECT_EQ(s.follower->position(), s.target->position());
    s.target->SetPosition({-7.0f, 2.0f, 3.0f});
    s.tiny.app.Step();
    EXPECT_EQ(s.follower->position(), s.target->position());
}

// Reads, when its camera is about to draw, the culling state and whether the GL rule the
// renderer sets from it keeps a face turned toward the camera and drops one turned away.
class CullingProbe : public Behaviour {
public:
    void OnPreRender(Camera& camera) override {
        const bool inverted = render().invertCulling();
        seen.push_back(inverted);
        const Mat4 viewProjection = camera.projectionMatrix(camera.aspect()) * camera.viewMatrix();
        // The box's face toward -z, wound as the mesh builder winds it: it faces a camera at
        // z = -20 looking along +z. Reversed, it is the back of a face turned away.
        const Vec3 face[3] = {{-1, -1, -10}, {1, 1, -10}, {1, -1, -10}};
        const float area = WindowArea(viewProjection, face[0], face[1], face[2]);
        // Front faces are clockwise on screen (the view flips z), counter-clockwise while inverted.
        keepsFacing.push_back((area < 0.0f) != inverted);
        keepsTurnedAway.push_back((-area < 0.0f) != inverted);
    }
    std::vector<bool> seen, keepsFacing, keepsTurnedAway;

private:
    static float WindowArea(const Mat4& viewProjection, Vec3 a, Vec3 b, Vec3 c) {
        auto ndc = [&](Vec3 p) {
            Vec4 clip = viewProjection * Vec4(p, 1.0f);
            return Vec2(clip.x, clip.y) / clip.w;
        };
        const Vec2 pa = ndc(a), pb = ndc(b), pc = ndc(c);
        return (pb.x - pa.x) * (pc.y - pa.y) - (pc.x - pa.x) * (pb.y - pa.y);
    }
};

struct MirrorScene {
    TinyApp tiny;
    MirrorCamera* mirror = nullptr;
    Camera* mirrored = nullptr;
    CullingProbe* mirroredProbe = nullptr;
    CullingProbe* otherProbe = nullptr;

    MirrorScene() {
        LoadTiny(tiny.app, [&](Scene& scene) {
            SceneObject* screen = scene.CreateObject("ScreenCamera");
            screen->SetPosition({0.0f, 0.0f, -20.0f});
            mirrored = screen->AddComponent<Camera>();
            mirrored->targetTexture = "Screen";
            mirrored->targetWidth = 320;
            mirrored->targetHeight = 180;
            mirror = screen->AddComponent<MirrorCamera>();
            mirror->myCam = mirrored;
            // After the mirror on the same object, so it sees the state the mirror set.
            mirroredProbe = screen->AddComponent<CullingProbe>();
            SceneObject* main = scene.CreateObject("MainCamera");
            main->SetPosition({0.0f, 0.0f, -20.0f});
            Camera* mainCam = main->AddComponent<Camera>();
            mainCam->depth = 1;
            otherProbe = main->AddComponent<CullingProbe>();
        });
    }
};

TEST(MirrorCameras, MirroredProjectionFlipsViewXAndDoesNotPileUp) {
    MirrorScene s;
    const float aspect = s.mirrored->aspect();
    EXPECT_FLOAT_EQ(aspect, 16.0f / 9.0f);
    const Mat4 automatic = s.mirrored->projectionMatrix(aspect);
    const Mat4 automaticView = s.mirrored->viewMatrix();
    const Vec4 viewPoint{2.0f, 1.0f, -10.0f, 1.0f};
    // A view left over from elsewhere is dropped too.
    s.mirrored->SetViewMatrix(Mat4(2.0f));
    s.mirror->SetMirror(-1);
    s.mirror->SetMirror(-1);
    EXPECT_TRUE(s.mirror->isMirror);
    EXPECT_EQ(s.mirrored->viewMatrix(), automaticView);
    // Fixed at the camera's own aspect, whatever shape is asked for.
    for (float asked : {aspect, 1.0f}) {
        const Vec4 clip = s.mirrored->projectionMatrix(asked) * viewPoint;
        const Vec4 plain = automatic * viewPoint;
        EXPECT_NEAR(clip.x, -plain.x, 1e-5f);
        EXPECT_NEAR(clip.y, plain.y, 1e-5f);
        EXPECT_NEAR(clip.z, plain.z, 1e-5f);
        EXPECT_NEAR(clip.w, plain.w, 1e-5f);
    }
    s.mirror->SetMirror(1);
    EXPECT_FALSE(s.mirror->isMirror);
    EXPECT_EQ(s.mirrored->projectionMatrix(aspect), automatic);
    // The plain picture follows the shape again.
    EXPECT_NE(s.mirrored->projectionMatrix(1.0f), automatic);
}

TEST(MirrorCameras, CullingIsInvertedOnlyWhileTheMirroredCameraDrawsAndKeepsTheFacesTowardIt) {
    MirrorScene s;
    s.tiny.app.Step();
    s.mirror->SetMirror(-1);
    s.tiny.app.Step();
    s.mirror->SetMirror(1);
    s.tiny.app.Step();
    EXPECT_EQ(s.mirroredProbe->seen, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(s.otherProbe->seen, (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(s.tiny.app.context().render->invertCulling());
    // Mirrored or not, the picture shows the faces toward the camera and none turned away.
    for (const CullingProbe* probe : {s.mirroredProbe, s.otherProbe}) {
        EXPECT_EQ(probe->keepsFacing, (std::vector<bool>{true, true, true}));
        EXPECT_EQ(probe->keepsTurnedAway, (std::vector<bool>{false, false, false}));
    }
}

}  // namespace
