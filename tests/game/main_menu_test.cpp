// The main menu's ball stock and its refill clock on a set wall clock, the gold label, the level
// tiles' stars and the settings, on a small menu scene.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/static_manager.h"
#include "engine/audio/audio_output.h"
#include "engine/backends/headless/headless_app.h"
#include "engine/prefs/prefs_store.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/render.h"
#include "test_support.h"
#include "ui/long_pref.h"
#include "ui/ui_controller.h"

using namespace engine;

namespace {

constexpr std::int64_t kMinute = WallClock::kTicksPerMinute;
constexpr std::int64_t kSecond = WallClock::kTicksPerSecond;
// The fixture sets its clock to this moment, so the expected stock never depends on the time of
// the machine running the tests.
const std::int64_t kNow = WallClock::FromCivil(2026, 12, 23, 9, 30, 0);

TEST(WallClockTest, TicksCountFromYearOneAndLocalTimesParse) {
    // The Unix epoch and a leap day, as 100-nanosecond ticks since 0001-01-01.
    EXPECT_EQ(WallClock::FromCivil(1970, 1, 1, 0, 0, 0), 621355968000000000LL);
    // A leap day lies between the two dates, so they are 2 days apart, or 172800 seconds. In a
    // common year the gap would be one day.
    EXPECT_EQ(WallClock::FromCivil(2024, 3, 1, 0, 0, 0) - WallClock::FromCivil(2024, 2, 28, 0, 0, 0),
              2 * 86400 * kSecond);
    EXPECT_EQ(WallClock::ParseLocalTime("2026-12-23T09:30:00"), kNow);
    // A space may replace the T and the seconds may be left out, in which case they count as zero.
    EXPECT_EQ(WallClock::ParseLocalTime("2026-12-23 09:30"), kNow);
    // In order: empty, no time of day, a leap day in a common year, month 13, hour 24, a zone
    // suffix and plain text. Each must give no value rather than a rolled-over or partly read one.
    for (const char* bad : {"", "2026-12-23", "2026-02-29T10:00", "2026-13-01T00:00", "2026-12-23T24:00",
                            "2026-12-23T09:30:00Z", "yesterday"})
        EXPECT_FALSE(WallClock::ParseLocalTime(bad)) << bad;

    WallClock clock;
    clock.Set(kNow);
    clock.Advance(90.5);
    // 90.5 seconds is written as 90 whole seconds plus half of one, which keeps the expected value
    // in exact integers.
    EXPECT_EQ(clock.NowTicks(), kNow + 90 * kSecond + kSecond / 2);
    // This clock is never set, so it must follow the system time. The one-minute allowance keeps a
    // slow run from failing.
    WallClock real;
    const std::int64_t before = WallClock::SystemNowTicks();
    EXPECT_GE(real.NowTicks(), before);
    EXPECT_LT(real.NowTicks() - before, 60 * kSecond);
}

TEST(LongPrefTest, KeepsBothHalvesAsSignedIntsAndReadsThemBack) {
    testing_support::TempDir dir;
    Files files(dir.path());
    Log log;
    PrefsStore prefs(files, log);
    // 2^32 + 2 splits into a high half of 1 and a low half of 2, so swapped halves would show at
    // once.
    long_pref::Set(prefs, "K", (std::int64_t{1} << 32) + 2);
    EXPECT_EQ(prefs.GetInt("K_lowBits"), 2);
    EXPECT_EQ(prefs.GetInt("K_highBits"), 1);
    // The low half has its top bit set and is therefore stored as a negative int. Reading it back
    // must not extend the sign, or the ones would spill over the 146 in the high half.
    const std::int64_t topBitLow = (std::int64_t{146} << 32) | 0x80000005u;
    long_pref::Set(prefs, "K", topBitLow);
    EXPECT_LT(prefs.GetInt("K_lowBits"), 0);
    EXPECT_EQ(long_pref::Get(prefs, "K"), topBitLow);
    EXPECT_EQ(long_pref::Get(prefs, "Missing"), 0);
    long_pref::Set(prefs, "K", kNow);
    EXPECT_EQ(long_pref::Get(prefs, "K"), kNow);
}

// The scene builder runs on every Load, which makes new objects and points `ui` and `panel` at
// them. Preferences belong to the app and outlive a reload, so a test can load twice to imitate a
// restart. Pointers taken from an earlier load must not be kept.
class MainMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        // StaticManager holds state shared by the whole process, so values left by an earlier test
        // have to be cleared first.
        StaticManager::ResetToDefaults();
        app.engine().clock().Set(kNow);
        app.RegisterScene("Menu", [this](Scene& scene) {
            SceneObject* root = scene.CreateObject("Menu");
            ui = root->AddComponent<UIController>();
            ui->text_BallCount = scene.CreateObject("BallCount", root)->AddComponent<Text>("-");
            ui->goldText = scene.CreateObject("Gold", root)->AddComponent<Text>("-");
            ui->musicPlayer = scene.CreateObject("Music", root)->AddComponent<AudioSource>();
            // The player and both sliders start at 0.5, while the defaults are 1.0. The
            // first-start test can therefore tell that the menu really wrote the values.
            ui->musicPlayer->SetVolume(0.5f);
            ui->dropdownQuality = scene.CreateObject("Quality", root)
                                      ->AddComponent<Dropdown>(std::vector<std::string>{"0", "1", "2", "3"});
            SliderDef half;
            half.value = 0.5f;
            ui->slider_Music = scene.CreateObject("MusicSlider", root)->AddComponent<Slider>(half);
            ui->slider_Sound = scene.CreateObject("SoundSlider", root)->AddComponent<Slider>(half);
            for (const char* name : {"Tile (0)", "Tile (1)"}) {
                SceneObject* tile = scene.CreateObject(name, root);
                // This takes child index 0, so Star1 to Star3 land on indices 1 to 3. StarShown
                // relies on that order.
                scene.CreateObject("Text", tile);
                // As built: the first star shown, the other two hidden.
                for (int s = 1; s <= 3; ++s)
                    scene.CreateObject("Star" + std::to_string(s), tile)->SetActive(s == 1);
                ui->levels.push_back(tile);
            }
            panel = scene.CreateObject("Settings", root);
        });
    }
    Prefs& prefs() { return app.engine().prefs(); }
    void Load() { app.LoadScene("Menu"); }
    std::int64_t LastBallUse() { return long_pref::Get(prefs(), "lastBallUse"); }
    // Writes what an earlier session would have left behind. Call it before Load, since the menu
    // reads these values as it starts.
    void Stored(int stock, std::int64_t lastUse) {
        prefs().SetInt("BallCount", stock);
        long_pref::Set(prefs(), "lastBallUse", lastUse);
    }
    std::string Shown() const { return ui->text_BallCount->text(); }
    bool StarShown(int tile, int star) const {
        return ui->levels[static_cast<std::size_t>(tile)]->Child(star)->activeSelf();
    }

    // Declared before `app`, whose initialiser uses its path. Members are destroyed in reverse
    // order, so the directory also outlives the app.
    testing_support::TempDir dir;
    HeadlessApp app{testing_support::QuietConfig(dir.path(), 3)};
    UIController* ui = nullptr;
    SceneObject* panel = nullptr;
};

TEST_F(MainMenuTest, FirstStartFillsTheStockAndShowsTheDefaults) {
    Load();
    EXPECT_EQ(Shown(), "10");
    EXPECT_EQ(prefs().GetInt("BallCount"), 10);
    EXPECT_EQ(LastBallUse(), kNow);
    EXPECT_EQ(ui->musicPlayer->volume(), 1.0f);
    EXPECT_EQ(ui->slider_Music->value(), 1.0f);
    EXPECT_EQ(app.engine().audio().masterVolume(), 1.0f);
    EXPECT_EQ(ui->slider_Sound->value(), 1.0f);
    EXPECT_EQ(app.engine().render().qualityLevel(), 0);
    EXPECT_EQ(ui->dropdownQuality->value(), 0);
    // The gold label still has its placeholder after loading, because it is filled by a timed
    // refresh and not at start.
    EXPECT_EQ(ui->goldText->text(), "-");
    app.StepSeconds(0.15);
    EXPECT_EQ(ui->goldText->text(), "500");
    // Only the preference changes here. The label has to pick it up by itself, without a reload or
    // a call.
    prefs().SetInt("Money", 740);
    app.StepSeconds(1.0);
    EXPECT_EQ(ui->goldText->text(), "740");
}

// Whole minutes since the last use are added to the stock. For 3 min 50 s with 4 balls, 230 / 60
// gives 3, so the stock is 7, and the stored time becomes now, not last use plus 3 minutes. A
// negative `sinceLastUse` puts the stored time in the future.
TEST_F(MainMenuTest, RefillsOneBallPerWholeMinuteUpToTen) {
    struct Case {
        const char* name;
        int stock;
        std::int64_t sinceLastUse;
        int expected;
        bool clockRestarts;
    } cases[] = {
        {"3 min 50 s: three balls, the 50 s are lost", 4, 3 * kMinute + 50 * kSecond, 7, true},
        {"5 min with 8: capped at 10", 8, 5 * kMinute, 10, true},
        {"25 min: full", 2, 25 * kMinute, 10, true},
        {"exactly 10 min: full", 0, 10 * kMinute, 10, true},
        {"already full, 12 min: the clock still restarts", 10, 12 * kMinute, 10, true},
        {"9 min 59 s from 0", 0, 9 * kMinute + 59 * kSecond, 9, true},
        {"40 s: nothing", 5, 40 * kSecond, 5, false},
        {"clock set back 30 min: nothing", 5, -30 * kMinute, 5, false},
    };
    // All rows share one app. Each one overwrites both stored values and loads again, so nothing
    // carries over from the row before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stored(c.stock, kNow - c.sinceLastUse);
        Load();
        EXPECT_EQ(Shown(), std::to_string(c.expected));
        EXPECT_EQ(prefs().GetInt("BallCount"), c.expected);
        EXPECT_EQ(ui->ballCount(), c.expected);
        // When no whole minute has passed the stored time must stay as it was. Moving it would
        // throw away the 40 seconds already waited.
        EXPECT_EQ(LastBallUse(), c.clockRestarts ? kNow : kNow - c.sinceLastUse);
    }
}

TEST_F(MainMenuTest, AClockSetBackRefillsOnlyOnceItPassesTheStoredTimeByAMinute) {
    Stored(3, kNow + 5 * kMinute);
    Load();
    // The time is passed in, so the app's own clock stays put. This moment is 59 seconds past the
    // stored one, still short of a ball.
    ui->CheckTimeDifference(LastBallUse(), kNow + 5 * kMinute + 59 * kSecond);
    EXPECT_EQ(prefs().GetInt("BallCount"), 3);
    ui->CheckTimeDifference(LastBallUse(), kNow + 6 * kMinute);
    EXPECT_EQ(prefs().GetInt("BallCount"), 4);
    // The refill stores the time that was passed in, so the next minute counts from there.
    EXPECT_EQ(LastBallUse(), kNow + 6 * kMinute);
}

TEST_F(MainMenuTest, TheOpenMenuChecksAgainEveryThreeHundredScaledSeconds) {
    Stored(2, kNow);
    Load();
    EXPECT_EQ(Shown(), "2");
    // 299 and then 2 more seconds bracket the 300-second check. At 299 four whole minutes have
    // already passed, yet the label stays at 2 because nothing has looked at the clock.
    app.StepSeconds(299.0);
    EXPECT_EQ(Shown(), "2");
    app.StepSeconds(2.0);
    // The set clock has moved on with the frames: five whole minutes.
    EXPECT_EQ(Shown(), "7");
    // Not an equality, because the check runs on the first frame at or after 300 seconds.
    EXPECT_GE(LastBallUse(), kNow + 300 * kSecond);
    // With time stopped the timer waits.
    app.engine().time().SetTimeScale(0.0f);
    // 400 seconds would be enough for another check if the timer ran on unscaled time.
    app.StepSeconds(400.0);
    EXPECT_EQ(Shown(), "7");
}

TEST_F(MainMenuTest, UsingABallSpendsAllButTheLastAndRestartsTheClock) {
    // 30 seconds is under a minute, so loading adds no ball and the test starts from exactly 2.
    Stored(2, kNow - 30 * kSecond);
    Load();
    app.engine().clock().Set(kNow + 20 * kSecond);
    ui->UseBall();
    EXPECT_EQ(Shown(), "1");
    EXPECT_EQ(prefs().GetInt("BallCount"), 1);
    // Spending a ball stores the moment of use, so the wait for a refill starts over from there.
    EXPECT_EQ(LastBallUse(), kNow + 20 * kSecond);
    app.engine().clock().Set(kNow + 50 * kSecond);
    // With one ball left nothing is spent, and the stored time stays at the earlier use. A refused
    // use must not delay the refill.
    ui->UseBall();
    EXPECT_EQ(Shown(), "1");
    EXPECT_EQ(prefs().GetInt("BallCount"), 1);
    EXPECT_EQ(LastBallUse(), kNow + 20 * kSecond);
}

TEST_F(MainMenuTest, TilesShowTheirStoredStarsAndOddValuesLeaveThemAsBuilt) {
    // The key is "Star_" plus the tile object's name, so renaming a tile loses its stored stars.
    prefs().SetInt("Star_Tile (0)", 2);
    prefs().SetInt("Star_Tile (1)", 5);
    Load();
    EXPECT_TRUE(StarShown(0, 1));
    EXPECT_TRUE(StarShown(0, 2));
    EXPECT_FALSE(StarShown(0, 3));
    // 5 is outside the range of star counts, so the tile keeps its built state: the first star on,
    // the other two off.
    EXPECT_TRUE(StarShown(1, 1));
    EXPECT_FALSE(StarShown(1, 2));
    EXPECT_FALSE(StarShown(1, 3));
    EXPECT_TRUE(app.engine().log().Contains("Tile (0): 2"));

    // The values are swapped between low and high, and the reload builds new tiles, so the result
    // cannot come from the first pass.
    prefs().SetInt("Star_Tile (1)", 3);
    prefs().SetInt("Star_Tile (0)", 1);
    Load();
    EXPECT_FALSE(StarShown(0, 2));
    for (int s = 1; s <= 3; ++s) EXPECT_TRUE(StarShown(1, s));
}

TEST_F(MainMenuTest, SettingsApplyAtOnceAndAreReadAtTheNextStart) {
    Load();
    ui->dropdownQuality->SetValue(2);
    // The test calls the handler itself after moving the control. The same pattern is used for
    // both sliders below.
    ui->ChangeQuality(ui->dropdownQuality);
    EXPECT_EQ(app.engine().render().qualityLevel(), 2);
    ui->dropdownQuality->SetValue(3);
    ui->ChangeQuality(ui->dropdownQuality);
    // Entry 3 exists in the dropdown but changes nothing: both the renderer and the stored value
    // stay at 2.
    EXPECT_EQ(app.engine().render().qualityLevel(), 2);
    EXPECT_EQ(prefs().GetInt("Quality"), 2);

    ui->slider_Music->SetValue(0.3f);
    ui->ChangeMusic(ui->slider_Music);
    ui->slider_Sound->SetValue(0.6f);
    ui->ChangeSound(ui->slider_Sound);
    EXPECT_FLOAT_EQ(ui->musicPlayer->volume(), 0.3f);
    EXPECT_FLOAT_EQ(app.engine().audio().masterVolume(), 0.6f);
    EXPECT_FLOAT_EQ(prefs().GetFloat("Music"), 0.3f);
    EXPECT_FLOAT_EQ(prefs().GetFloat("Sound"), 0.6f);

    // The renderer and audio output outlive the scene. Setting them to other values first means
    // that the matches after Load can only come from the preferences.
    app.engine().render().SetQualityLevel(0);
    app.engine().audio().SetMasterVolume(1.0f);
    Load();
    EXPECT_EQ(app.engine().render().qualityLevel(), 2);
    EXPECT_EQ(ui->dropdownQuality->value(), 2);
    EXPECT_FLOAT_EQ(ui->musicPlayer->volume(), 0.3f);
    EXPECT_FLOAT_EQ(ui->slider_Music->value(), 0.3f);
    EXPECT_FLOAT_EQ(app.engine().audio().masterVolume(), 0.6f);
    EXPECT_FLOAT_EQ(ui->slider_Sound->value(), 0.6f);

    // An unknown stored level starts at 0.
    prefs().SetInt("Quality", 7);
    Load();
    EXPECT_EQ(app.engine().render().qualityLevel(), 0);
    EXPECT_EQ(ui->dropdownQuality->value(), 0);
}

TEST_F(MainMenuTest, TheSettingsPanelTogglesAndExitAsksToQuit) {
    Load();
    ui->OpenCloseSettingPanel(panel);
    EXPECT_FALSE(panel->activeSelf());
    ui->OpenCloseSettingPanel(panel);
    EXPECT_TRUE(panel->activeSelf());
    // Hidden by its parent counts as hidden: the toggle shows it.
    panel->parent()->SetActive(false);
    ui->OpenCloseSettingPanel(panel);
    // The panel's own flag was already true before this call, with only its parent hidden. A
    // toggle that looked at that flag alone would have cleared it.
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(app.engine().application().quitRequested());
    ui->ExitApp();
    EXPECT_TRUE(app.engine().application().quitRequested());
    // ExitApp only raises a request. The frame loop acts on it by returning false from RunFrame.
    EXPECT_FALSE(app.engine().RunFrame());
}

}  // namespace
