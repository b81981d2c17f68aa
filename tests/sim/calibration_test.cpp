// "Calibrate" in the settings of the real "Menu" scene: taps on the beat, stamped at their own
// moments, give the player's delay; a missed beat does not count, and the help can be turned off.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/game_manager.h"
#include "core/static_manager.h"
#include "engine/backends/headless/headless_app.h"
#include "engine/runtime/runtime.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "scenes/scenes.h"
#include "test_support.h"
#include "ui/latency_calibration.h"
#include "ui/timing_feedback.h"

using namespace engine;

TEST(CalibrationTest, TheMedianOfTheTapsThatAgreeIsTheDelayWithinItsRange) {
    struct Case {
        std::vector<double> taps;
        std::optional<double> delay;
    };
    const std::vector<Case> cases{
        {{40, 42, 38, 45, 41, 39, 44, 36}, 40.5},
        // A missed beat, half a beat off, is set aside; the others still need to number eight.
        {{40, 42, 38, 45, -480, 41, 39, 44}, std::nullopt},
        {{40, 42, 38, 45, -480, 41, 39, 44, 36}, 40.5},
        {{260, 255, 250, 270, 240, 265, 250, 255}, 150.0},
        {{-20, -25, -30, -22, -28, -18, -26, -24}, -24.5},
        {{10, 20}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(LatencyCalibration::MeasuredOffset(c.taps), c.delay) << c.taps.size();
}

TEST(CalibrationTest, TapsOnTheBeatFromTheSettingsStoreTheDelayForEveryLaterPress) {
    StaticManager::ResetToDefaults();
    testing_support::TempDir dir;
    HeadlessApp app{testing_support::QuietConfig(dir.path(), 5)};
    scenes::RegisterGameScenes(app.engine().runtime());
    app.LoadScene(scenes::kMenuScene);
    auto click = [&](const std::string& path) {
        ASSERT_TRUE(app.Click(path)) << path;
        app.Step();
    };
    click("Canvas/TitleScreen/SettingsButton");
    click("Canvas/SettingsPanel/CalibrateButton");
    SceneObject* panel = app.scene().FindPath("Canvas/CalibrationPanel");
    ASSERT_TRUE(panel && panel->activeInHierarchy());
    auto* calibration = panel->GetComponent<LatencyCalibration>();
    ASSERT_TRUE(calibration);

    // The panel opened in the frame that took the press; the crossings come half a beat after that
    // and every beat from then. Each tap lands 60 ms after its crossing, in the middle of a frame,
    // and one beat is missed by half a beat.
    const double opened = app.engine().time().timeAsDouble();
    Input& input = app.engine().input();
    const Vec2 middle{960.0f, 700.0f};
    for (int beat = 1; beat <= 10; ++beat) {
        const double crossing = opened + (beat + 0.5) * LatencyCalibration::kBeat;
        const double tap = crossing + (beat == 4 ? 0.5 : 0.06);
        while (app.engine().time().timeAsDouble() + app.frameTime() < tap) app.Step();
        input.StampQueuedAt(tap);
        input.QueuePointerDown(middle);
        input.QueuePointerUp(middle);
        input.StopStamping();
        app.Step();
    }
    EXPECT_EQ(calibration->offsets().size(), 9u) << "the taps after the eighth that agreed do not count";
    EXPECT_NEAR(app.context().prefs->GetFloat(kInputOffsetKey, 0.0f), 60.0f, 1.0f);

    // DONE goes back to the settings, whose help button flips the stored choice.
    click("Canvas/CalibrationPanel/DoneButton");
    EXPECT_FALSE(panel->activeInHierarchy());
    click("Canvas/SettingsPanel/TimingHelp");
    EXPECT_FALSE(TimingFeedback::HelpOn(*app.context().prefs, false));
    click("Canvas/SettingsPanel/TimingHelp");
    EXPECT_TRUE(TimingFeedback::HelpOn(*app.context().prefs, false));
}
