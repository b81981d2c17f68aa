// Position tweens: passes, back-and-forth, completion, and standing still when time does.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/backends/headless/headless_app.h"
#include "platform/tween.h"
#include "test_support.h"

using namespace engine;

namespace {

// Runs position tweens on a headless app, a quarter of a second per step. `Tween` makes a new
// object and starts a tween on it; the tests then step frames and read `mover` and `completions`,
// which hold the latest object and the running count.
class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        app.RegisterScene("Empty", [](Scene&) {});
        app.LoadScene("Empty");
    }
    // A tween from x = 0 to x = 4 over one second, counting its completions.
    PositionTween* Tween(int loops, bool pingPong, SceneObject* parent = nullptr, bool local = false) {
        SceneObject* o = app.scene().CreateObject("Mover", parent);
        mover = o;
        TweenDef def;
        def.to = {4.0f, 0.0f, 0.0f};
        def.duration = 1.0f;
        def.loops = loops;
        def.pingPong = pingPong;
        def.local = local;
        def.onComplete = [this] { ++completions; };
        return o->AddComponent<PositionTween>(def);
    }
    // Declared before the app because the app's configuration uses its path; members are destroyed
    // in reverse order, so the directory also outlasts the app.
    testing_support::TempDir dir;
    // Quarter-second frames add up exactly, so pass boundaries fall on whole frames.
    HeadlessApp app{testing_support::QuietConfig(dir.path(), 1), 0.25};
    SceneObject* mover = nullptr;
    // `Tween` does not reset this, so a test that runs several tweens and checks the count has to
    // clear it in between.
    int completions = 0;
};

TEST_F(TweenTest, PassesRunInTurnAndCompleteOnce) {
    struct Case {
        const char* what;
        // Counts single passes, so there and back is 2; -1 runs without end.
        int loops;
        bool pingPong;
        // (frames stepped so far, expected x) in order.
        std::vector<std::pair<int, float>> samples;
        int completesAtFrame;  // -1: never
    };
    // A pass is four frames, one unit of x each. Frame 5 is one frame into the second pass: x = 1
    // when it restarts, x = 3 when it turns back. Frame 401 follows 100 whole passes, an even
    // number, so the tween is on its way out again at x = 1.
    const Case cases[] = {
        {"one pass", 1, false, {{2, 2.0f}, {3, 3.0f}, {4, 4.0f}, {12, 4.0f}}, 4},
        {"two passes restart at the start",
         2,
         false,
         {{2, 2.0f}, {5, 1.0f}, {7, 3.0f}, {8, 4.0f}, {20, 4.0f}},
         8},
        {"there and back", 2, true, {{2, 2.0f}, {5, 3.0f}, {7, 1.0f}, {8, 0.0f}, {20, 0.0f}}, 8},
        {"there, back and there", 3, true, {{6, 2.0f}, {9, 1.0f}, {12, 4.0f}, {16, 4.0f}}, 12},
        {"forever back and forth", -1, true, {{2, 2.0f}, {5, 3.0f}, {401, 1.0f}}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        completions = 0;
        PositionTween* tween = Tween(c.loops, c.pingPong);
        int frame = 0;
        for (auto [at, x] : c.samples) {
            // `frame` carries on from one sample to the next, so the samples have to be listed in
            // rising order.
            for (; frame < at; ++frame) {
                app.Step();
                bool shouldBeDone = c.completesAtFrame >= 0 && frame + 1 >= c.completesAtFrame;
                // Checked after each frame, so a completion that comes early, late or twice shows
                // up at the frame where it happens.
                EXPECT_EQ(completions, shouldBeDone ? 1 : 0) << "after frame " << frame + 1;
            }
            EXPECT_NEAR(mover->position().x, x, 1e-4f) << "after frame " << at;
        }
        // Read before the object is destroyed, since the tween belongs to it.
        EXPECT_EQ(tween->finished(), c.completesAtFrame >= 0);
        app.scene().Destroy(mover);
        app.Step();
    }
}

TEST_F(TweenTest, NothingMovesWhileTimeStands) {
    Tween(1, false);
    app.Step(2);
    app.engine().time().SetTimeScale(0.0f);
    // Fifty frames would be 12.5 seconds at normal speed, far past the end of the tween.
    app.Step(50);
    EXPECT_NEAR(mover->position().x, 2.0f, 1e-4f);
    EXPECT_EQ(completions, 0);
    app.engine().time().SetTimeScale(1.0f);
    // The half second left from before the pause is enough to finish, so the pause neither used up
    // time nor restarted the tween.
    app.Step(2);
    EXPECT_NEAR(mover->position().x, 4.0f, 1e-4f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, LocalTweenMovesWithinItsParent) {
    SceneObject* rig = app.scene().CreateObject("Rig");
    rig->SetPosition({10.0f, 0.0f, 0.0f});
    for (bool local : {true, false}) {
        SCOPED_TRACE(local ? "local" : "world");
        Tween(1, false, rig, local);
        // The mover starts at world x = 10. Locally it goes from 0 to 4, so half way is 10 + 2 =
        // 12; in the world it goes from 10 to 4, so half way is 7.
        app.Step(2);
        // Half way from where it started, the rig's origin, toward `to`.
        float expected = local ? 12.0f : 7.0f;
        EXPECT_NEAR(mover->position().x, expected, 1e-4f);
        app.Step(2);
        EXPECT_NEAR(mover->position().x, local ? 14.0f : 4.0f, 1e-4f);
        app.scene().Destroy(mover);
        app.Step();
    }
}

TEST_F(TweenTest, KilledTweenStopsWithoutCompleting) {
    PositionTween* tween = Tween(1, false);
    app.Step(1);
    tween->Kill();
    // Two more seconds, past the normal end: the mover stays at the 1 it had reached, neither
    // going on nor jumping to the target.
    app.Step(8);
    EXPECT_NEAR(mover->position().x, 1.0f, 1e-4f);
    EXPECT_EQ(completions, 0);
}

}  // namespace
