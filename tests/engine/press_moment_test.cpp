// A press is judged at its own moment: held back until physics has reached it, whatever the
// frame rate, and stamped from its age when a backend knows when it happened.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/backends/headless/headless_app.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "test_support.h"

using namespace engine;

namespace {

// Notes, at each physics step, where physics has reached and whether the tap has been applied.
class StepJournal : public Behaviour {
public:
    explicit StepJournal(std::vector<std::pair<double, bool>>& out) : out_(out) {}
    void FixedUpdate() override { out_.push_back({time().fixedTime(), input().GetPrimary()}); }

private:
    std::vector<std::pair<double, bool>>& out_;
};

struct Moments {
    std::vector<std::pair<double, bool>> steps;
    double heldAt = Input::kNone;  // where physics was when the tap first showed
};

Moments RunWithTap(double frameRate, void (*stamp)(Input&, double), double stampValue, int tapFrame) {
    testing_support::TempDir dir;
    HeadlessApp app{testing_support::QuietConfig(dir.path(), 1), 1.0 / frameRate};
    Moments m;
    app.RegisterScene("Steps", [&](Scene& s) { s.CreateObject("Journal")->AddComponent<StepJournal>(m.steps); });
    app.LoadScene("Steps");
    app.Step(tapFrame);
    stamp(app.engine().input(), stampValue);
    app.engine().input().QueuePointerDown({10.0f, 10.0f});
    app.engine().input().StopStamping();
    app.Step(3);
    for (auto& [at, held] : m.steps)
        if (held) {
            // The step that sees it comes after the one it was applied behind.
            m.heldAt = at - Time::kFixedStep;
            break;
        }
    return m;
}

}  // namespace

TEST(PressMomentTest, AStampedPressWaitsForTheStepBeforeItsMomentAtEveryFrameRate) {
    // Frame 5 at 15 fps ends at 1/3 s; a press at 0.37 s is judged against the step that ends at
    // 0.36 s, the third of the next frame, not against the frame's start.
    struct Case {
        double frameRate, moment, judgedAt;
    };
    const std::vector<Case> cases{{15.0, 0.37, 0.36}, {15.0, 0.341, 0.34}, {30.0, 0.2105, 0.20}, {144.0, 0.0995, 0.08}};
    for (const Case& c : cases) {
        const int frames = static_cast<int>(std::floor(c.moment * c.frameRate));
        Moments m = RunWithTap(
            c.frameRate, [](Input& in, double v) { in.StampQueuedAt(v); }, c.moment, frames);
        EXPECT_NEAR(m.heldAt, c.judgedAt, 1e-6) << c.frameRate << " fps, press at " << c.moment;
    }
}

TEST(PressMomentTest, AnAgedPressIsPlacedInItsFrameAndAnUnstampedOneAtItsStart) {
    // At 15 fps, frame 6 runs from 0.3333 s to 0.4 s. Unstamped, the press is judged at the
    // frame's start (the step at 0.32 s, as it always was); made 0.05 s before the frame's end,
    // at 0.35 s, it waits for the step at 0.34 s; older than the frame, it goes to its start.
    Moments unstamped = RunWithTap(15.0, [](Input&, double) {}, 0.0, 5);
    EXPECT_NEAR(unstamped.heldAt, 0.32, 1e-6);
    Moments aged = RunWithTap(15.0, [](Input& in, double v) { in.StampQueuedByAge(v); }, 0.05, 5);
    EXPECT_NEAR(aged.heldAt, 0.34, 1e-6);
    Moments old = RunWithTap(15.0, [](Input& in, double v) { in.StampQueuedByAge(v); }, 1.0, 5);
    EXPECT_NEAR(old.heldAt, 0.32, 1e-6);
}
