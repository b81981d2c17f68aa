// The first run's graphics quality, picked from the frame intervals of a match scene: a device
// that holds 60 frames a second at a level is tried one level up, and one that misses there goes
// back down; the settling after a change and the frames before a restart never count.
#include "engine/backends/quality_probe.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/backends/headless/headless_app.h"
#include "engine/engine.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "test_support.h"

using namespace engine;

namespace {

// Feeds frames `intervalMs` apart for `ms` of wall time; returns the clock after them.
double Frames(QualityProbe& probe, double now, double intervalMs, double ms) {
    for (double end = now + ms; now < end; now += intervalMs) probe.Frame(now);
    return now;
}

TEST(QualityProbeTest, StepsUpOnlyWhileTheFramesHoldTheBudget) {
    struct Case {
        const char* what;
        // Frame interval at each level measured, in the order the probe tries them.
        std::vector<double> intervalMs;
        int picked;
        // The lowest level the probe may go to: below 0 the scene is drawn smaller still.
        int bottomLevel = 0;
    };
    const Case cases[] = {
        {"fast at both levels: the top level tried", {8.3, 16.7}, 1},
        {"fast at the lowest, slow one up: back to the lowest", {16.7, 25.0}, 0},
        {"slow at the lowest: stays there", {33.3}, 0},
        {"just over the budget: stays at the lowest", {18.0}, 0},
        {"fast at the lowest: goes up, never down, though it may", {16.7, 25.0}, 0, kLowestProbeLevel},
        {"slow at the lowest, fast at half scale: half scale", {33.3, 16.0}, -1, kLowestProbeLevel},
        {"slow at half scale too: a third", {40.0, 25.0, 16.0}, -2, kLowestProbeLevel},
        {"slow even at a third: the bottom is the pick", {60.0, 45.0, 30.0}, -2, kLowestProbeLevel},
        {"allowed one step down: stops there", {40.0, 25.0}, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QualityProbeDef def;
        def.bottomLevel = c.bottomLevel;
        QualityProbe probe(def);
        double now = 1000.0;
        for (double interval : c.intervalMs) {
            ASSERT_FALSE(probe.done());
            // Settling and measuring take 1.5 s; a little more covers the last frame.
            now = Frames(probe, now, interval, 1600.0);
        }
        EXPECT_TRUE(probe.done());
        EXPECT_EQ(probe.level(), c.picked);
        EXPECT_GT(probe.lastMeanMs(), 0.0);
    }
}

TEST(QualityProbeTest, SettlingFramesAndFramesBeforeARestartDoNotCount) {
    QualityProbe probe;
    // Slow frames only while settling (shaders compiling), then fast ones: the level goes up.
    double now = Frames(probe, 0.0, 100.0, 450.0);
    now = Frames(probe, now, 16.0, 1200.0);
    EXPECT_EQ(probe.level(), 1);
    EXPECT_NEAR(probe.lastMeanMs(), 16.0, 0.5);

    // Almost a whole slow second at level 1, then the page is hidden: the second starts over, and
    // fast frames after it keep level 1.
    QualityProbe restarted;
    now = Frames(restarted, 0.0, 16.0, 1600.0);
    ASSERT_EQ(restarted.level(), 1);
    now = Frames(restarted, now, 40.0, 1400.0);
    restarted.Restart();
    now = Frames(restarted, now, 16.0, 1600.0);
    EXPECT_TRUE(restarted.done());
    EXPECT_EQ(restarted.level(), 1);
}

// The window's first start: the probe runs only in the scenes it is given, applies each level
// as it tries it, stores its pick once, and leaves a stored choice alone.
TEST(QualityProbeTest, FirstRunStoresThePickOfTheProbedScenesOnly) {
    testing_support::TempDir dir;
    HeadlessApp app{testing_support::QuietConfig(dir.path(), 1)};
    app.RegisterScene("Menu", [](Scene&) {});
    app.RegisterScene("Elsewhere", [](Scene&) {});
    app.LoadScene("Elsewhere");
    Prefs& prefs = *app.context().prefs;
    QualityProbeDef def;
    def.topLevel = 2;
    FirstRunQuality quality(app.engine(), def, {"Menu"});
    ASSERT_TRUE(quality.active());
    double now = 0.0;
    // Fast frames outside the probed scenes count for nothing.
    for (; now < 5000.0; now += 8.0) quality.Frame(now);
    EXPECT_FALSE(prefs.HasKey("Quality"));
    EXPECT_EQ(app.context().render->qualityLevel(), 0);
    app.LoadScene("Menu");
    // Fast at levels 0 and 1, then slow at 2: level 1 is kept and applied.
    for (int level = 0; level < 3; ++level) {
        ASSERT_FALSE(prefs.HasKey("Quality"));
        EXPECT_EQ(app.context().render->qualityLevel(), level);
        const double interval = level < 2 ? 16.0 : 30.0;
        for (double end = now + 1600.0; now < end; now += interval) quality.Frame(now);
    }
    EXPECT_FALSE(quality.active());
    EXPECT_EQ(prefs.GetInt("Quality", -1), 1);
    EXPECT_EQ(app.context().render->qualityLevel(), 1);

    // A second start finds the pick and probes nothing.
    FirstRunQuality again(app.engine(), def, {"Menu"});
    EXPECT_FALSE(again.active());
    EXPECT_FALSE(prefs.HasKey(kSceneScaleKey));
}

// Too slow for the lowest quality: the scene is drawn at half and then a third of the screen's
// resolution, each applied as it is tried; the pick is stored as the lowest quality and the scale,
// which the next start reads back. A stored scale none of the levels has means none.
TEST(QualityProbeTest, FirstRunDrawsTheSceneSmallerWhenTheLowestQualityIsTooSlow) {
    testing_support::TempDir dir;
    HeadlessApp app{testing_support::QuietConfig(dir.path(), 1)};
    app.RegisterScene("Game", [](Scene&) {});
    app.LoadScene("Game");
    Prefs& prefs = *app.context().prefs;
    RenderState& render = *app.context().render;
    QualityProbeDef def;
    def.bottomLevel = kLowestProbeLevel;
    FirstRunQuality quality(app.engine(), def, {"Game"});
    double now = 0.0;
    const struct {
        float scale;
        double intervalMs;
    } steps[] = {{1.0f, 33.0}, {0.5f, 25.0}, {0.33f, 16.0}};
    for (const auto& step : steps) {
        ASSERT_FALSE(prefs.HasKey("Quality"));
        quality.Frame(now);
        EXPECT_EQ(render.qualityLevel(), 0);
        EXPECT_FLOAT_EQ(render.sceneScaleCap(), step.scale);
        for (double end = now + 1600.0; now < end; now += step.intervalMs) quality.Frame(now);
    }
    EXPECT_FALSE(quality.active());
    EXPECT_EQ(prefs.GetInt("Quality", -1), 0);
    EXPECT_EQ(prefs.GetInt(kSceneScaleKey, -1), 33);
    EXPECT_FLOAT_EQ(StoredSceneScale(prefs), 0.33f);

    for (int stored : {77, 0, -50, 100}) {
        prefs.SetInt(kSceneScaleKey, stored);
        EXPECT_EQ(StoredSceneScale(prefs), 1.0f) << stored;
    }
    prefs.DeleteKey(kSceneScaleKey);
    EXPECT_EQ(StoredSceneScale(prefs), 1.0f);
}

}  // namespace
