// The real "Menu" scene driven by taps: from the title screen to every match in two taps, the
// team and challenge choices, back buttons, the settings panel and the ball-spending control.
#include "scenes/menu_scene.h"

#include <gtest/gtest.h>

#include <string>

#include "core/static_manager.h"
#include "engine/audio/audio_output.h"
#include "engine/backends/headless/headless_app.h"
#include "engine/prefs/prefs_store.h"
#include "engine/runtime/runtime.h"
#include "modes/challenge_db.h"
#include "modes/challenge_manager.h"
#include "modes/save_system.h"
#include "modes/team_db.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "scenes/scenes.h"
#include "test_support.h"
#include "ui/ball_stock_hint.h"
#include "ui/game_ui_manager.h"
#include "ui/menu_manager.h"
#include "ui/ui_controller.h"

using namespace engine;

namespace {

// Drives the menu through a headless app: a test loads the scene, presses controls by their scene
// path and reads the outcome from what is shown, the stored preferences and the shared
// StaticManager state. Tap joins a press with the frame that handles it, so a test can check the
// result straight after. The behaviour pointers in menu belong to the scene that Load last loaded
// and have to be found again after any other scene load. The last two tests need no scene and call
// the caption and goal helpers directly.
class MenuSceneTest : public ::testing::Test {
protected:
    // StaticManager is shared by the whole process, so it is reset before each test. The clock is
    // set to a fixed time because the ball refill depends on it, and the scenes are registered
    // here so that Load can open them by name.
    void SetUp() override {
        StaticManager::ResetToDefaults();
        app.engine().clock().Set(*WallClock::ParseLocalTime("2026-12-23T10:00"));
        scenes::RegisterGameScenes(app.engine().runtime());
    }
    // Can be called again in the same test to get back to a new menu. The pointers are looked up
    // each time, as the earlier ones point into the scene that was left.
    void Load() {
        app.LoadScene(scenes::kMenuScene);
        menu = scenes::FindMenuBehaviours(app.scene());
    }
    // A tap on a control, and the frame that handles it.
    bool Tap(const std::string& path) {
        // True means only that the press was made: a closed tile or a button under the settings'
        // shade also gives true, though it does not respond. A control that is not active gives
        // false, and then no frame is stepped.
        if (!app.Click(path)) return false;
        app.Step();
        return true;
    }
    bool Shown(const std::string& path) {
        // A path that finds nothing counts as not shown, and so does an active object under a
        // hidden parent.
        SceneObject* o = app.scene().FindPath(path);
        return o && o->activeInHierarchy();
    }
    std::string Active() { return app.context().scenes->ActiveSceneName(); }

    // Declared before app because members are built in this order and the app's config takes the
    // directory's path. It is also destroyed after the app.
    testing_support::TempDir dir;
    HeadlessApp app{testing_support::QuietConfig(dir.path(), 5)};
    scenes::MenuBehaviours menu;
};

TEST_F(MenuSceneTest, EveryTeamStartsAQuickMatchInTwoTaps) {
    Load();
    ASSERT_TRUE(menu.ui && menu.menu && menu.levelOpener && menu.sounds);
    EXPECT_TRUE(Shown(scenes::kTitleScreenPath));
    EXPECT_FALSE(Shown(scenes::kTeamScreenPath));
    EXPECT_FALSE(Shown(scenes::kChallengeScreenPath));
    EXPECT_FALSE(Shown(scenes::kSettingsPanelPath));
    TeamDb db;
    for (const Team& team : db.teams) {
        SCOPED_TRACE(team.teamName);
        // The previous team's tap ended in the match scene, so the menu has to be loaded anew for
        // the next one.
        Load();
        ASSERT_TRUE(Tap(scenes::kQuickMatchButtonPath));
        EXPECT_FALSE(Shown(scenes::kTitleScreenPath));
        ASSERT_TRUE(Tap(std::string(scenes::kTeamScreenPath) + "/" + team.teamName));
        EXPECT_EQ(Active(), scenes::kGameScene);
        EXPECT_EQ(StaticManager::selectedTeam, team.teamName);
    }
}

TEST_F(MenuSceneTest, OpenChallengesStartInTwoTapsAndClosedOnesDoNothing) {
    Load();
    ASSERT_EQ(menu.menu->challengeButtons.size(), 36u);
    ASSERT_TRUE(Tap(scenes::kChallengesButtonPath));
    EXPECT_TRUE(Shown(scenes::kChallengeScreenPath));
    // Tiles are numbered from 1 and list their goal.
    SceneObject* tile = menu.menu->challengeButtons[4];
    EXPECT_EQ(tile->Find("Text")->GetComponent<Text>()->text(), "5");
    EXPECT_EQ(tile->Find("Goal")->GetComponent<Text>()->text(), "Hit 21 runs");
    EXPECT_EQ(tile->Find("NoOut"), nullptr);
    // Index 22 is 4 + 18, the same goal as tile 5 but without an out, so only the extra mark
    // differs.
    SceneObject* noOut = menu.menu->challengeButtons[22];
    EXPECT_EQ(noOut->Find("Goal")->GetComponent<Text>()->text(), "Hit 21 runs");
    EXPECT_EQ(noOut->Find("NoOut")->GetComponent<Text>()->text(), "NO OUT");
    // With nothing won yet the first 18 tiles are open, so index 18 is the first closed one and
    // 17, tapped below, the last open one.
    SceneObject* closed = menu.menu->challengeButtons[18];
    EXPECT_FALSE(closed->GetComponent<Button>()->interactable());
    ASSERT_TRUE(Tap(closed->Path()));
    EXPECT_EQ(Active(), scenes::kMenuScene);

    ASSERT_TRUE(Tap(menu.menu->challengeButtons[17]->Path()));
    EXPECT_EQ(Active(), scenes::kChallengesScene);
    EXPECT_EQ(StaticManager::selectedChallengeIndex, 17);
    ASSERT_NE(StaticManager::challengeManager, nullptr);
    EXPECT_EQ(StaticManager::gameMode, kChallenge);
    // Drawn in the scene's first frame.
    app.Step();
    // The match shows the full wording of the target, where the tile has only the shortened goal.
    EXPECT_EQ(StaticManager::gameUIManager->ChallengeTargetText->text(), "Hit 4 in 3rd and 6th ball.");
    EXPECT_TRUE(StaticManager::gameUIManager->ChallengeTargetText->object().activeInHierarchy());
}

TEST_F(MenuSceneTest, BackButtonsReturnToTheTitleScreen) {
    Load();
    ASSERT_TRUE(Tap(scenes::kQuickMatchButtonPath));
    ASSERT_TRUE(Tap(scenes::kTeamBackButtonPath));
    EXPECT_TRUE(Shown(scenes::kTitleScreenPath));
    EXPECT_FALSE(Shown(scenes::kTeamScreenPath));
    ASSERT_TRUE(Tap(scenes::kChallengesButtonPath));
    ASSERT_TRUE(Tap(scenes::kChallengeBackButtonPath));
    EXPECT_TRUE(Shown(scenes::kTitleScreenPath));
    EXPECT_FALSE(Shown(scenes::kChallengeScreenPath));
}

TEST_F(MenuSceneTest, TheSettingsPanelChangesAndStoresTheSettings) {
    Load();
    ASSERT_TRUE(Tap(scenes::kSettingsButtonPath));
    ASSERT_TRUE(Shown(scenes::kSettingsPanelPath));
    // One tap moves the stepper one option on, here from level 0 to level 1.
    ASSERT_TRUE(Tap(scenes::kQualityDropdownPath));
    EXPECT_EQ(app.engine().render().qualityLevel(), 1);
    EXPECT_EQ(app.engine().prefs().GetInt("Quality"), 1);
    // A press at the left end of the music slider turns the music off.
    Rect music = app.scene().FindPath(scenes::kMusicSliderPath)->GetComponent<RectTransform>()->ScreenRect();
    // One pixel inside the left edge, so the press still lands on the slider. The value comes out
    // near zero rather than exactly zero, hence the 0.05 limits below.
    app.Tap({music.x + 1.0f, music.y + music.height / 2});
    app.Step();
    // The default of 1.0 makes the check fail if nothing was stored under the key.
    EXPECT_LT(app.engine().prefs().GetFloat("Music", 1.0f), 0.05f);
    EXPECT_LT(menu.ui->musicPlayer->volume(), 0.05f);
    ASSERT_TRUE(Tap(scenes::kSettingsCloseButtonPath));
    EXPECT_FALSE(Shown(scenes::kSettingsPanelPath));

    // The next visit to the menu starts from what was stored.
    Load();
    EXPECT_EQ(app.engine().render().qualityLevel(), 1);
    // Load has refreshed menu, so this is the new scene's slider and not the one pressed above.
    EXPECT_LT(menu.ui->slider_Music->value(), 0.05f);
}

// A scene drawn below the screen's resolution (the first run's pick for a dense screen) is named
// in the quality stepper, and a step keeps the scale and names the new level with it.
TEST_F(MenuSceneTest, TheQualityStepperNamesASceneDrawnSmaller) {
    Load();
    ASSERT_TRUE(Tap(scenes::kSettingsButtonPath));
    Dropdown* stepper = menu.ui->dropdownQuality;
    // The stepper's value is an index into its options, so this reads the caption now on display.
    EXPECT_EQ(stepper->options()[static_cast<size_t>(stepper->value())], "LOW");
    app.engine().render().SetSceneScaleCap(0.5f);
    // The caption follows the cap only once a frame has run, so each change made directly on the
    // renderer is followed by a step.
    app.Step();
    EXPECT_EQ(stepper->options()[static_cast<size_t>(stepper->value())], "LOW 50%");
    ASSERT_TRUE(Tap(scenes::kQualityDropdownPath));
    EXPECT_EQ(stepper->options()[static_cast<size_t>(stepper->value())], "MEDIUM 50%");
    EXPECT_EQ(app.engine().render().sceneScaleCap(), 0.5f);
    app.engine().render().SetSceneScaleCap(1.0f);
    app.Step();
    EXPECT_EQ(stepper->options()[static_cast<size_t>(stepper->value())], "MEDIUM");
}

TEST_F(MenuSceneTest, WhileTheSettingsAreOpenNoPressReachesTheMenuBeneath) {
    Load();
    ASSERT_TRUE(Tap(scenes::kSettingsButtonPath));
    // Kept for comparison, since one of the controls pressed below would spend a ball if the press
    // reached it.
    const int balls = menu.ui->ballCount();
    // Under the panel and around it: each press lands on the settings' shade.
    for (const char* control :
         {scenes::kQuickMatchButtonPath, scenes::kChallengesButtonPath, scenes::kPracticeButtonPath,
          scenes::kSettingsButtonPath, scenes::kExitButtonPath, scenes::kUseBallButtonPath}) {
        SCOPED_TRACE(control);
        ASSERT_TRUE(Tap(control));
        EXPECT_TRUE(Shown(scenes::kTitleScreenPath));
        EXPECT_FALSE(Shown(scenes::kTeamScreenPath));
        EXPECT_FALSE(Shown(scenes::kChallengeScreenPath));
        EXPECT_TRUE(Shown(scenes::kSettingsPanelPath));
        EXPECT_EQ(Active(), scenes::kMenuScene);
        EXPECT_EQ(menu.ui->ballCount(), balls);
        EXPECT_FALSE(app.context().app->quitRequested());
    }
    // With the panel closed the same button works again, which shows that the shade held the
    // presses back and the button itself was not dead.
    ASSERT_TRUE(Tap(scenes::kSettingsCloseButtonPath));
    ASSERT_TRUE(Tap(scenes::kQuickMatchButtonPath));
    EXPECT_TRUE(Shown(scenes::kTeamScreenPath));
}

TEST_F(MenuSceneTest, ExitQuitsWhereTheAppCanAndIsHiddenWhereItCannot) {
    Load();
    ASSERT_TRUE(Shown(scenes::kExitButtonPath));
    ASSERT_TRUE(Tap(scenes::kExitButtonPath));
    EXPECT_TRUE(app.engine().application().quitRequested());

    // A web page cannot close itself.
    HeadlessApp page{testing_support::QuietConfig(dir.path(), 5)};
    // Set before the menu loads, because the button is checked with no frame stepped in between.
    page.engine().application().SetCanQuit(false);
    scenes::RegisterGameScenes(page.engine().runtime());
    page.LoadScene(scenes::kMenuScene);
    SceneObject* exit = page.scene().FindPath(scenes::kExitButtonPath);
    // The button is still in the scene but inactive, so it is found by path and yet cannot be
    // clicked.
    ASSERT_NE(exit, nullptr);
    EXPECT_FALSE(exit->activeInHierarchy());
    EXPECT_FALSE(page.Click(scenes::kExitButtonPath));
}

TEST_F(MenuSceneTest, TheBallControlSpendsBallsAndEveryControlClicks) {
    Load();
    // Only sounds played after this point are counted, which leaves out whatever loading the menu
    // played.
    const std::size_t before = app.engine().audio().played().size();
    // A full stock is 10 balls, so three taps leave 7.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Tap(scenes::kUseBallButtonPath));
    EXPECT_EQ(app.scene().FindPath(scenes::kBallCountPath)->GetComponent<Text>()->text(), "7");
    EXPECT_EQ(app.engine().prefs().GetInt("BallCount"), 7);
    int clicks = 0;
    const auto& played = app.engine().audio().played();
    for (std::size_t i = before; i < played.size(); ++i) clicks += played[i].clip == "Click";
    EXPECT_EQ(clicks, 3);
    app.StepSeconds(0.2);
    EXPECT_EQ(app.scene().FindPath(scenes::kGoldPath)->GetComponent<Text>()->text(), "500");
}

TEST_F(MenuSceneTest, TheBallStockSaysHowItRefillsAndTheLastBallCannotBeSpent) {
    Load();
    app.Step();
    // Both pointers belong to this scene. After the second Load below, the controls are looked up
    // by path again.
    const Text* hint = app.scene().FindPath(scenes::kRefillHintPath)->GetComponent<Text>();
    const Button* use = app.scene().FindPath(scenes::kUseBallButtonPath)->GetComponent<Button>();
    EXPECT_EQ(hint->text(), "FULL");
    // A spent ball says so, then the countdown to the check that brings the next one.
    ASSERT_TRUE(Tap(scenes::kUseBallButtonPath));
    EXPECT_EQ(hint->text(), "-1 BALL");
    app.StepSeconds(2.1);
    // A result of 0 from rfind at position 0 means the text starts with the prefix. It accepts
    // 4:50 to 4:59, so the test does not depend on the exact second.
    EXPECT_EQ(hint->text().rfind("+1 IN 4:5", 0), 0u) << hint->text();
    // One ball is already gone, so seven more take the stock from 9 to 2.
    for (int i = 0; i < 7; ++i) ASSERT_TRUE(Tap(scenes::kUseBallButtonPath));
    EXPECT_EQ(app.engine().prefs().GetInt("BallCount"), 2);
    // Four whole minutes will have passed since the last ball was spent when the check comes.
    app.StepSeconds(2.1);
    // One ball returns for each whole minute, up to the full stock. The check is still over 4:50
    // away, so four balls are due, while the earlier hint promised only one because only one was
    // missing.
    EXPECT_EQ(hint->text().rfind("+4 IN 4:5", 0), 0u) << hint->text();
    EXPECT_TRUE(use->interactable());
    // Going from 2 to 1 is the last spend allowed, and the button is disabled as soon as one ball
    // is left.
    ASSERT_TRUE(Tap(scenes::kUseBallButtonPath));
    EXPECT_EQ(app.engine().prefs().GetInt("BallCount"), 1);
    EXPECT_FALSE(use->interactable());
    // Ten minutes later the stock is full again, and can be spent.
    app.engine().clock().Set(*WallClock::ParseLocalTime("2026-12-23T10:10"));
    // Nine balls are missing and ten minutes have passed, so the stock is full when the menu
    // loads.
    Load();
    app.Step();
    EXPECT_EQ(app.scene().FindPath(scenes::kRefillHintPath)->GetComponent<Text>()->text(), "FULL");
    EXPECT_TRUE(app.scene().FindPath(scenes::kUseBallButtonPath)->GetComponent<Button>()->interactable());
}

TEST_F(MenuSceneTest, ProgressFromEarlierWinsOpensAndStarsTiles) {
    // The progress is written to the store through the shared list, and the list is then dropped,
    // so the menu can learn of the wins only by reading them back.
    StaticManager::goldenIndexes = std::make_unique<GoldenIndexList>();
    StaticManager::goldenIndexes->Add(2);
    StaticManager::goldenIndexes->Add(20);
    engine::FileSaver progress = SaveSystem::ProgressSaver(app.engine().files());
    SaveSystem::SaveChallengeIndex(progress);
    // The save has to be finished before the menu loads, or there would be nothing complete to
    // read.
    ASSERT_TRUE(progress.Finish(app.engine().log()));
    StaticManager::goldenIndexes.reset();
    Load();
    ASSERT_TRUE(Tap(scenes::kChallengesButtonPath));
    const auto rectOf = [](SceneObject* o) { return o->GetComponent<RectTransform>()->ScreenRect(); };
    // The comparisons are strict, so boxes that only touch along an edge do not count as
    // overlapping.
    const auto overlap = [](Rect a, Rect b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };
    for (int i = 0; i < 36; ++i) {
        SceneObject* tile = menu.menu->challengeButtons[static_cast<std::size_t>(i)];
        // Eighteen tiles are open from the start and the two recorded wins open two more, which
        // makes indexes 0 to 19.
        EXPECT_EQ(tile->GetComponent<Button>()->interactable(), i < 20) << i;
        // Index 20 is in the list as well, but its tile is still closed and shows no golden star,
        // so 2 is the only match.
        EXPECT_EQ(tile->GetComponent<Image>()->sprite() == scenes::kGoldenStarSprite, i == 2) << i;
        // A padlock on every tile not open yet, and on no other.
        EXPECT_EQ(tile->Find("Lock")->activeSelf(), i >= 20) << i;
        // The number, its stars and the padlock each have a place of their own.
        const Rect number = rectOf(tile->Find("Text"));
        for (const char* mark : {"Star1", "Star2", "Star3", "Lock"})
            EXPECT_FALSE(overlap(number, rectOf(tile->Find(mark)))) << i << " " << mark;
    }
}

TEST_F(MenuSceneTest, LeavingAChallengeReturnsToTheChallengeGridAndAMatchToTheTitle) {
    Load();
    ASSERT_TRUE(Tap(scenes::kChallengesButtonPath));
    ASSERT_TRUE(Tap(menu.menu->challengeButtons[5]->Path()));
    ASSERT_EQ(Active(), scenes::kChallengesScene);
    // The scene is loaded directly, as when leaving a challenge, so menu still points into the old
    // scene until it is found again below.
    app.LoadScene(scenes::kMenuScene);
    app.Step();
    EXPECT_TRUE(Shown(scenes::kChallengeScreenPath));
    EXPECT_FALSE(Shown(scenes::kTitleScreenPath));
    menu = scenes::FindMenuBehaviours(app.scene());
    EXPECT_TRUE(menu.menu->challengeButtons[17]->GetComponent<Button>()->interactable());

    ASSERT_TRUE(Tap(scenes::kChallengeBackButtonPath));
    ASSERT_TRUE(Tap(scenes::kQuickMatchButtonPath));
    ASSERT_TRUE(Tap(std::string(scenes::kTeamScreenPath) + "/" + TeamDb().teams[0].teamName));
    ASSERT_EQ(Active(), scenes::kGameScene);
    app.LoadScene(scenes::kMenuScene);
    app.Step();
    EXPECT_TRUE(Shown(scenes::kTitleScreenPath));
    EXPECT_FALSE(Shown(scenes::kChallengeScreenPath));
}

TEST(BallStockHintTest, SaysWhenTheNextBallsComeOrWhyNone) {
    const struct {
        int balls;
        float seconds;
        int coming;
        const char* caption;
    } cases[] = {
        {10, 120.0f, 0, "FULL"},     {9, 272.2f, 1, "+1 IN 4:33"}, {3, 59.5f, 7, "+7 IN 1:00"},
        {2, 0.0f, 4, "+4 IN 0:00"},  {5, 10.0f, 0, "WAIT"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BallStockHint::Caption(c.balls, c.seconds, c.coming), c.caption) << c.balls << " " << c.seconds;
}

// The shared endings "in an over" and "without any out" are cut along with the full stop, and the
// second one sets withoutOut. A phrase that names certain balls, such as "in first ball", is part
// of the goal and stays.
TEST(ShortGoalTest, DropsWhatEveryChallengeSharesAndMarksTheOnesWithoutAnOut) {
    struct Case {
        const char* target;
        const char* text;
        bool withoutOut;
    };
    const Case cases[] = {
        {"Hit three 4 in an over.", "Hit three 4", false},
        {"Hit three 4 and three 6 in an over without any out.", "Hit three 4 and three 6", true},
        {"Hit 6 in first ball.", "Hit 6 in first ball", false},
        {"Hit 4 in 3rd and 6th ball without any out.", "Hit 4 in 3rd and 6th ball", true},
    };
    for (const Case& c : cases) {
        const scenes::TileGoal goal = scenes::ShortGoal(c.target);
        EXPECT_EQ(goal.text, c.text) << c.target;
        EXPECT_EQ(goal.withoutOut, c.withoutOut) << c.target;
    }
    // Challenges 19 to 36 are the first 18 again, without an out: each pair shows the same goal.
    ChallengeDb db;
    for (std::size_t i = 0; i < 18; ++i) {
        const scenes::TileGoal first = scenes::ShortGoal(db.challenges[i].targetStr);
        // The pair of challenge i sits 18 places on, so 0 goes with 18 and 17 with 35, the last
        // one.
        const scenes::TileGoal second = scenes::ShortGoal(db.challenges[i + 18].targetStr);
        EXPECT_EQ(first.text, second.text) << i;
        EXPECT_FALSE(first.withoutOut) << i;
        EXPECT_TRUE(second.withoutOut) << i;
    }
}

}  // namespace
