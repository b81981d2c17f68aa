// Camera matrices, the render registries, what a frame draws, and trails.
#include "platform/render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "engine/backends/headless/headless_app.h"
#include "engine/render/draw_list.h"
#include "engine/render/frustum.h"
#include "platform/ui.h"
#include "test_support.h"

using namespace engine;

namespace {

// Checks cameras, frustum culling, the render registries, draw list collection and trails in a
// headless app. The fixture loads an empty scene, and the tests attach components to objects
// there. The renderer registries fill as components are attached, and a destroyed object's entries
// are checked after a step has run. Collecting a draw list reads the registries and the active and
// enabled state at that moment, so a test collects again after a change. Trail points grow and age
// as frames are stepped, so their expected counts rest on the fixture's frame length of 0.1 s.
TrailDef Lasting(float seconds) {
    TrailDef trail;
    trail.lifetime = seconds;
    return trail;
}

// GoogleTest builds a new fixture for each test, so objects, registries and time start afresh and
// the tests can run in any order.
class RenderTest : public ::testing::Test {
protected:
    // The scene is built with nothing in it, so what the registries hold comes from the test
    // itself. Loading the same name again is also how a test clears the scene.
    void SetUp() override {
        app.RegisterScene("Empty", [](Scene&) {});
        app.LoadScene("Empty");
    }
    // Declared before the app because members are destroyed in reverse: the app goes while its
    // directory is still held.
    testing_support::TempDir dir;
    // The 0.1 is the seconds that one step advances at a time scale of 1. The trail tests count
    // points by it, so changing it changes their expected sizes and ages.
    HeadlessApp app{testing_support::QuietConfig(dir.path(), 1), 0.1};
};

// Sets the kind and leaves the other fields of the definition at their defaults.
MeshRendererDef Mesh(MeshKind kind) {
    MeshRendererDef def;
    def.mesh = kind;
    return def;
}

// The w of 1 makes the view's translation apply to the point; with 0 it would turn as a bare
// direction.
Vec3 ToView(const Camera& camera, Vec3 world) { return Vec3(camera.viewMatrix() * Vec4(world, 1.0f)); }

TEST_F(RenderTest, ViewPutsWhatIsAheadAtNegativeZWithRightAndUpKept) {
    // No turn, yaw alone, pitch with a yaw past 180, and all three together. The last has roll,
    // which tells the camera's own up from the world's.
    const Vec3 angles[] = {
        {0.0f, 0.0f, 0.0f}, {0.0f, 90.0f, 0.0f}, {20.0f, 200.0f, 0.0f}, {-35.0f, 45.0f, 15.0f}};
    // The parent is moved and turned so that a view matrix built from the camera's local pose,
    // rather than its world pose, would fail.
    SceneObject* rig = app.scene().CreateObject("Rig");
    rig->SetPosition({3.0f, 0.0f, -2.0f});
    rig->SetEulerAngles({0.0f, 30.0f, 0.0f});
    SceneObject* eye = app.scene().CreateObject("Eye", rig);
    eye->SetLocalPosition({0.0f, 2.0f, -10.0f});
    auto* camera = eye->AddComponent<Camera>();
    for (Vec3 a : angles) {
        SCOPED_TRACE(testing::Message() << a.x << "," << a.y << "," << a.z);
        eye->SetLocalEulerAngles(a);
        Vec3 p = eye->position();
        // Objects face along their own +z while view space looks down -z, so 5 units ahead must
        // come out as (0, 0, -5). Right and up keep their signs, as the next two checks show.
        EXPECT_NEAR(glm::distance(ToView(*camera, p + 5.0f * eye->forward()), Vec3(0.0f, 0.0f, -5.0f)), 0.0f,
                    1e-4f);
        EXPECT_NEAR(glm::distance(ToView(*camera, p + 2.0f * eye->right()), Vec3(2.0f, 0.0f, 0.0f)), 0.0f,
                    1e-4f);
        EXPECT_NEAR(glm::distance(ToView(*camera, p + 3.0f * eye->up()), Vec3(0.0f, 3.0f, 0.0f)), 0.0f,
                    1e-4f);
        EXPECT_GT(ToView(*camera, p - eye->forward()).z, 0.0f);
    }

    // The near and far planes land on the two ends of the depth range.
    camera->nearClip = 0.5f;
    camera->farClip = 200.0f;
    Mat4 clip = camera->projectionMatrix(16.0f / 9.0f) * camera->viewMatrix();
    // Dividing by w gives normalised depth. The point is taken along the camera's own forward, so
    // the turn left by the last round of the loop does not matter.
    auto depth = [&](float distance) {
        Vec4 c = clip * Vec4(eye->position() + distance * eye->forward(), 1.0f);
        return c.z / c.w;
    };
    EXPECT_NEAR(depth(0.5f), -1.0f, 1e-4f);
    EXPECT_NEAR(depth(200.0f), 1.0f, 1e-4f);
    // Half the vertical field of view above the axis is the top edge of the picture.
    camera->fieldOfView = 60.0f;
    clip = camera->projectionMatrix(1.0f) * camera->viewMatrix();
    // Half of 60 degrees is 30, and 10 * tan(30) is about 5.77: that far up at 10 ahead lies on
    // the top plane, so y / w must be 1.
    Vec3 edge = eye->position() + 10.0f * eye->forward() + 10.0f * std::tan(glm::radians(30.0f)) * eye->up();
    Vec4 c = clip * Vec4(edge, 1.0f);
    EXPECT_NEAR(c.y / c.w, 1.0f, 1e-4f);
}

TEST_F(RenderTest, MatricesSetOnACameraReplaceTheAutomaticOnesUntilReset) {
    Camera* camera = app.scene().CreateObject("Eye")->AddComponent<Camera>();
    camera->object().SetPosition({1.0f, 2.0f, 3.0f});
    // Taken before anything is replaced, to be compared exactly once the resets have run.
    const Mat4 view = camera->viewMatrix();
    const Mat4 wide = camera->projectionMatrix(2.0f), square = camera->projectionMatrix(1.0f);
    // If the automatic projection ignored the aspect, the later checks that a fixed one ignores it
    // would prove nothing.
    ASSERT_NE(wide, square);
    // A plain scale has no translation or perspective, so it cannot be mistaken for either
    // automatic matrix.
    const Mat4 mine = glm::scale(Mat4(1.0f), Vec3(3.0f, 2.0f, 1.0f));
    camera->SetViewMatrix(mine);
    camera->SetProjectionMatrix(mine);
    EXPECT_EQ(camera->viewMatrix(), mine);
    // Fixed: the shape asked for no longer matters.
    EXPECT_EQ(camera->projectionMatrix(2.0f), mine);
    EXPECT_EQ(camera->projectionMatrix(1.0f), mine);
    camera->ResetViewMatrix();
    camera->ResetProjectionMatrix();
    // A reset must bring back the calculation and not just one stored matrix, hence the projection
    // is asked for at both aspects again.
    EXPECT_EQ(camera->viewMatrix(), view);
    EXPECT_EQ(camera->projectionMatrix(2.0f), wide);
    EXPECT_EQ(camera->projectionMatrix(1.0f), square);
    // Its aspect is its texture's, or the reference layout's for the screen.
    EXPECT_FLOAT_EQ(camera->aspect(), 16.0f / 9.0f);
    // With a target texture named, the aspect is its width over its height: 300 / 100 = 3. The
    // fields are set directly, so the value has to follow them without a further call.
    camera->targetTexture = "Screen";
    camera->targetWidth = 300;
    camera->targetHeight = 100;
    EXPECT_FLOAT_EQ(camera->aspect(), 3.0f);
}

TEST_F(RenderTest, ASlowTextureCameraRedrawsEveryFewFramesAndFirstAtOnce) {
    // The expected answers for consecutive frames, starting at firstFrame; the length of due also
    // sets how many frames are asked about.
    struct Case {
        int refreshFrames;
        long firstFrame;
        std::vector<bool> due;
    };
    // A refresh of 3 from frame 0 draws at 0, 3 and 6; from frame 57 it draws at 57 and 60. A
    // refresh of 1 draws on each frame.
    const Case cases[] = {{1, 0, {true, true, true, true}},
                          {3, 0, {true, false, false, true, false, false, true}},
                          {3, 57, {true, false, false, true}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refreshFrames);
        Camera* camera = app.scene().CreateObject("Slow")->AddComponent<Camera>();
        camera->refreshFrames = c.refreshFrames;
        // No picture yet. The first frame must be due whatever its number, even frame 0, which is
        // only one past this value.
        long drawn = -1;
        std::vector<bool> due;
        for (long frame = c.firstFrame; due.size() < c.due.size(); ++frame) {
            due.push_back(camera->PictureDue(frame, drawn));
            // The last drawn frame moves on only when a picture was due; moving it on the skipped
            // frames as well would lose the count between redraws.
            if (due.back()) drawn = frame;
        }
        EXPECT_EQ(due, c.due);
    }
}

TEST_F(RenderTest, FrustumKeepsWhatReachesIntoTheViewMirroredOrNot) {
    Camera* camera = app.scene().CreateObject("Eye")->AddComponent<Camera>();
    camera->object().SetPosition({0.0f, 0.0f, -20.0f});
    camera->fieldOfView = 40.0f;
    camera->farClip = 100.0f;
    const Mat4 plain = camera->projectionMatrix(1.0f) * camera->viewMatrix();
    // Flipping x between view and projection reverses handedness, as a reflected picture does. The
    // planes taken from such a matrix must still face inwards, and as the view is symmetric the
    // same answers are expected.
    const Mat4 mirrored =
        camera->projectionMatrix(1.0f) * glm::scale(Mat4(1.0f), Vec3(-1, 1, 1)) * camera->viewMatrix();
    struct Case {
        const char* name;
        Vec3 center;
        float radius;
        bool seen;
    };
    // Ahead along +z; the view is 40 degrees wide, so at 20 ahead its edge is about 7.3 aside.
    const Case cases[] = {{"ahead", {0, 0, 0}, 0.5f, true},
                          {"behind", {0, 0, -30}, 0.5f, false},
                          {"past the far plane", {0, 0, 90}, 0.5f, false},
                          {"beside the edge", {9, 0, 0}, 0.5f, false},
                          {"reaching over the edge", {9, 0, 0}, 2.0f, true},
                          {"above the top", {0, 9, 0}, 0.5f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // At 20 ahead the edge is 20 * tan(20) = 7.28 aside. A centre at 9 is 1.72 beyond it
        // sideways, or about 1.62 square to the slanted plane, so a radius of 0.5 stays out and 2
        // reaches in.
        EXPECT_EQ(Frustum(plain).Overlaps(c.center, c.radius), c.seen);
        EXPECT_EQ(Frustum(mirrored).Overlaps(c.center, c.radius), c.seen);
    }
    // A long board whose middle is out of view but whose end reaches in.
    const Mat4 board = glm::scale(glm::translate(Mat4(1.0f), Vec3(12, 0, 0)), Vec3(12, 1, 1));
    // Scaled by 12 about x = 12, the cube spans 6 to 18, so its near end is inside the edge at
    // about 7.3. Testing the middle alone would drop it.
    EXPECT_TRUE(Frustum(plain).OverlapsUnitCube(board));
    // Unscaled, the cube spans only 11.5 to 12.5, wholly outside.
    EXPECT_FALSE(Frustum(plain).OverlapsUnitCube(glm::translate(Mat4(1.0f), Vec3(12, 0, 0))));
}

TEST_F(RenderTest, CamerasLeaveTheRenderStateWithTheirObject) {
    SceneObject* a = app.scene().CreateObject("Main");
    Camera* main = a->AddComponent<Camera>();
    Camera* mirror = app.scene().CreateObject("Mirror")->AddComponent<Camera>();
    EXPECT_EQ(app.engine().render().cameras(), (std::vector<Camera*>{main, mirror}));
    app.scene().Destroy(a);
    // The list is compared after the frame has run, when the destroyed object's camera has to be
    // gone and the other one left in front.
    app.Step();
    EXPECT_EQ(app.engine().render().cameras(), std::vector<Camera*>{mirror});
}

TEST_F(RenderTest, RegistriesKeepAttachOrderAndForgetWhatIsDestroyed) {
    Scene& s = app.scene();
    RenderState& render = app.engine().render();
    std::vector<SceneObject*> objects;
    std::vector<MeshRenderer*> meshes;
    for (int i = 0; i < 6; ++i) {
        objects.push_back(s.CreateObject("Box" + std::to_string(i)));
        meshes.push_back(objects.back()->AddComponent<MeshRenderer>());
    }
    // A parent's destruction takes its children's renderers along.
    SceneObject* child = s.CreateObject("Child", objects[1]);
    child->AddComponent<MeshRenderer>();
    auto* text = child->AddComponent<Text>("4");
    auto* image = objects[3]->AddComponent<Image>();
    auto* trail = objects[3]->AddComponent<TrailRenderer>();
    objects[4]->AddComponent<SkinnedMeshRenderer>();
    auto* light = objects[5]->AddComponent<Light>();
    auto* camera = objects[5]->AddComponent<Camera>();
    // Six boxes and the child's own renderer.
    EXPECT_EQ(render.meshRenderers().size(), 7u);
    EXPECT_EQ(render.texts(), std::vector<Text*>{text});

    // Two objects go in the same frame, leaving holes at different places in the mesh list. The
    // first also takes the child's mesh and text, so boxes 0, 2, 3 and 5 must remain, in that
    // order.
    s.Destroy(objects[1]);
    s.Destroy(objects[4]);
    app.Step();
    EXPECT_EQ(render.meshRenderers(), (std::vector<MeshRenderer*>{meshes[0], meshes[2], meshes[3], meshes[5]}));
    EXPECT_TRUE(render.texts().empty());
    EXPECT_TRUE(render.figures().empty());
    EXPECT_EQ(render.images(), std::vector<Image*>{image});
    EXPECT_EQ(render.trails(), std::vector<TrailRenderer*>{trail});
    EXPECT_EQ(render.lights(), std::vector<Light*>{light});
    EXPECT_EQ(render.cameras(), std::vector<Camera*>{camera});

    // A renderer attached after the holes were closed goes to the end.
    MeshRenderer* late = s.CreateObject("Late")->AddComponent<MeshRenderer>();
    // Removing the first entry moves the others up without reordering them, and the late renderer
    // stays last.
    s.Destroy(objects[0]);
    app.Step();
    EXPECT_EQ(render.meshRenderers(), (std::vector<MeshRenderer*>{meshes[2], meshes[3], meshes[5], late}));

    // A scene load empties every registry.
    app.LoadScene("Empty");
    // Read with no step after the load: the app's load has already replaced the scene when it
    // returns.
    for (size_t n : {render.meshRenderers().size(), render.images().size(), render.trails().size(),
                     render.lights().size(), render.cameras().size()})
        EXPECT_EQ(n, 0u);
}

TEST_F(RenderTest, FrameDrawsOnlyWhatIsActiveEnabledAndVisible) {
    Scene& s = app.scene();
    SceneObject* hidden = s.CreateObject("Hidden");
    hidden->AddComponent<MeshRenderer>(Mesh(MeshKind::Sphere));
    hidden->AddComponent<Text>("hidden");
    // The object is switched off, so its mesh and text are left out although the components
    // themselves are enabled.
    hidden->SetActive(false);
    SceneObject* shown = s.CreateObject("Shown");
    auto* box = shown->AddComponent<MeshRenderer>(Mesh(MeshKind::Box));
    // The opposite case: an active object with a disabled component.
    shown->AddComponent<MeshRenderer>(Mesh(MeshKind::Sphere))->SetEnabled(false);
    auto* label = shown->AddComponent<Text>("6");
    // Empty text has nothing to draw and must not reach the list.
    shown->AddComponent<Text>("");
    auto* panel = shown->AddComponent<Image>(Color{0, 0, 0, 0.5f});
    // An alpha of 0 is skipped, while the panel's 0.5 is kept.
    shown->AddComponent<Image>(Color{1, 1, 1, 0});
    auto* trail = shown->AddComponent<TrailRenderer>(Lasting(1.0f));
    Camera* back = s.CreateObject("Back")->AddComponent<Camera>();
    // Attached first but with the greater depth, so a list left in attach order would fail.
    back->depth = 2;
    Camera* front = s.CreateObject("Front")->AddComponent<Camera>();
    Camera* alsoFront = s.CreateObject("AlsoFront")->AddComponent<Camera>();

    DrawList list;
    list.Collect(app.engine().render());
    EXPECT_EQ(list.meshes, std::vector<const MeshRenderer*>{box});
    EXPECT_EQ(list.CountMeshes(MeshKind::Box), 1);
    EXPECT_EQ(list.CountMeshes(MeshKind::Sphere), 0);
    EXPECT_EQ(list.texts, std::vector<const Text*>{label});
    EXPECT_EQ(list.images, std::vector<const Image*>{panel});
    // Cameras draw in rising depth; equal depths keep their attach order.
    EXPECT_EQ(list.cameras, (std::vector<const Camera*>{front, alsoFront, back}));
    // A trail needs two points before there is a streak to draw.
    EXPECT_TRUE(list.trails.empty());
    // One step on either side of a move gives the trail its two points.
    app.Step();
    shown->SetPosition({0, 0, 1});
    app.Step();
    list.Collect(app.engine().render());
    EXPECT_EQ(list.trails, std::vector<const TrailRenderer*>{trail});

    hidden->SetActive(true);
    shown->SetActive(false);
    // Collecting replaces what the list held, so the counts below are not added to the earlier
    // ones. No step is needed for the swap to show, and the disabled sphere stays out, leaving
    // one.
    list.Collect(app.engine().render());
    EXPECT_EQ(list.CountMeshes(MeshKind::Sphere), 1);
    EXPECT_EQ(list.meshes.size(), 1u);
    EXPECT_EQ(list.texts.size(), 1u);
    EXPECT_TRUE(list.images.empty());
    EXPECT_TRUE(list.trails.empty());
}

TEST_F(RenderTest, TrailKeepsOnlyRecentPoints) {
    SceneObject* ball = app.scene().CreateObject("Ball");
    auto* trail = ball->AddComponent<TrailRenderer>(Lasting(0.25f));
    // Five frames of 0.1 s leave points aged 0.4 down to 0. With a lifetime of 0.25 s those at x =
    // 1 and x = 2 have expired, and the oldest survivor, at the front, is x = 3.
    for (int i = 1; i <= 5; ++i) {
        ball->SetPosition({static_cast<float>(i), 0.0f, 0.0f});
        app.Step();
    }
    // Points aged 0, 0.1 and 0.2 s remain; the older ones have gone.
    ASSERT_EQ(trail->points().size(), 3u);
    EXPECT_FLOAT_EQ(trail->points().front().position.x, 3.0f);
    EXPECT_NEAR(trail->points().front().age, 0.2f, 1e-5f);
    EXPECT_FLOAT_EQ(trail->points().back().position.x, 5.0f);
    EXPECT_FLOAT_EQ(trail->points().back().age, 0.0f);

    // At scale 0 no time passes for the trail: ten more frames neither expire its points nor pile
    // up new ones.
    app.engine().time().SetTimeScale(0.0f);
    app.Step(10);
    EXPECT_EQ(trail->points().size(), 3u);
}

TEST_F(RenderTest, TrailThatStopsEmittingFadesAndAddsNothingUntilItStartsAgain) {
    SceneObject* ball = app.scene().CreateObject("Ball");
    auto* trail = ball->AddComponent<TrailRenderer>(Lasting(0.25f));
    // One frame for each whole x, so a point's position tells which frame laid it.
    auto moveAndStep = [&](int from, int to) {
        for (int i = from; i <= to; ++i) {
            ball->SetPosition({static_cast<float>(i), 0.0f, 0.0f});
            app.Step();
        }
    };
    moveAndStep(1, 3);
    ASSERT_EQ(trail->points().size(), 3u);
    trail->emitting = false;
    // After this frame the points are aged 0.3, 0.2 and 0.1: the one at x = 1 expires and x = 2
    // and 3 remain.
    moveAndStep(4, 4);
    // No point where the ball went, the old ones ageing on.
    ASSERT_EQ(trail->points().size(), 2u);
    EXPECT_FLOAT_EQ(trail->points().back().position.x, 3.0f);
    // Three more frames bring the youngest point to 0.4 s, past its lifetime.
    moveAndStep(5, 7);
    EXPECT_TRUE(trail->points().empty());
    trail->emitting = true;
    moveAndStep(8, 9);
    ASSERT_EQ(trail->points().size(), 2u);
    // The new streak begins where emission resumed, with nothing joining it to the old one at x =
    // 3.
    EXPECT_FLOAT_EQ(trail->points().front().position.x, 8.0f);
}

}  // namespace
