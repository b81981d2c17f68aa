// The engine's frame loop: its phases, what runs on objects destroyed within a frame, one
// teardown for every way a behaviour goes, hook failures, and the bounded records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backends/headless/headless_app.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "test_support.h"

using namespace engine;

namespace {

// Journals the update phase and the camera hooks of its object, with the renderer's pass count.
class PhaseJournal : public Behaviour {
public:
    PhaseJournal(std::vector<std::string>& out, const RecordingRenderer& renderer) : out_(out), renderer_(renderer) {}
    void Update() override { Note("update"); }
    void LateUpdate() override { Note("late"); }
    void OnPreRender(Camera& camera) override { Note("pre " + camera.object().name()); }
    void OnPostRender(Camera& camera) override { Note("post " + camera.object().name()); }

private:
    void Note(const std::string& what) {
        out_.push_back(object().name() + " " + what + " @" + std::to_string(renderer_.passes().size()));
    }
    std::vector<std::string>& out_;
    const RecordingRenderer& renderer_;
};

TEST(FramePhasesTest, UpdateThenEachCameraInDepthBetweenItsPreAndPostHooks) {
    testing_support::TempDir dir;
    HeadlessApp app{EngineConfig{dir.path(), 1, false}};
    std::vector<std::string> journal;
    app.RegisterScene("Two cameras", [&](Scene& s) {
        // Created in the opposite order of their depth, so the depth decides.
        SceneObject* far = s.CreateObject("Far");
        far->AddComponent<Camera>()->depth = 1;
        far->AddComponent<PhaseJournal>(journal, app.renderer());
        SceneObject* near = s.CreateObject("Near");
        near->AddComponent<Camera>()->depth = 0;
        near->AddComponent<PhaseJournal>(journal, app.renderer());
        SceneObject* off = s.CreateObject("Off");
        off->AddComponent<Camera>()->SetEnabled(false);
        off->AddComponent<PhaseJournal>(journal, app.renderer());
    });
    app.LoadScene("Two cameras");
    app.Step();

    const std::vector<std::string> expected{
        "Far update @0",   "Near update @0",    "Off update @0",  "Far late @0",     "Near late @0",
        "Off late @0",     "Near pre Near @0",  "Near post Near @1", "Far pre Far @1", "Far post Far @2",
    };
    EXPECT_EQ(journal, expected);
    ASSERT_EQ(app.renderer().passes().size(), 2u);
    EXPECT_EQ(app.renderer().passes()[0].camera, "Near");
    EXPECT_EQ(app.renderer().passes()[1].camera, "Far");
    EXPECT_EQ(app.renderer().passes()[1].frame, 1);
    EXPECT_EQ(app.backend().presentedFrames(), 1);

    // A backend that reports a quit runs no further frame.
    app.backend().RequestQuit();
    EXPECT_FALSE(app.engine().RunFrame());
    EXPECT_EQ(app.renderer().passes().size(), 2u);
    EXPECT_EQ(app.backend().presentedFrames(), 1);
}

}  // namespace
