// The in-match HUD on a bare HUD tree: the pop-up, the batting card read back from its labels,
// the over text, the ball strip, the interstitial alternation and the match-flow controls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/static_manager.h"
#include "engine/ads/simulated_ads.h"
#include "engine/backends/headless/headless_app.h"
#include "hud_fixture.h"
#include "platform/time.h"
#include "test_support.h"
#include "ui/game_ui_manager.h"

using namespace engine;
using hud_fixture::HudFixture;
using hud_fixture::LabelText;
using hud_fixture::RowColor;

namespace {

// A tap well away from every widget.
constexpr Vec2 kOpenSpace{960.0f, 1040.0f};

// Loads the HUD scene once per test and lets the tests drive GameUIManager directly, reading
// results back from labels, colours and StaticManager. No mode controller is present, so Score and
// Dismiss stand in for its calls.
class HudTest : public ::testing::Test {
protected:
    // StaticManager's values are static and outlive a test, so they are reset before the scene is
    // built. The "Hud" builder runs again on each load and refills hud and ui, which is why a test
    // can reload the scene and go on using both members.
    void SetUp() override {
        StaticManager::ResetToDefaults();
        app.RegisterScene("Menu", [](Scene&) {});
        app.RegisterScene("Hud", [this](Scene& scene) {
            hud = hud_fixture::BuildHudFixture(scene);
            ui = hud_fixture::AttachGameUI(scene, hud);
        });
        app.LoadScene("Hud");
    }

    // The mode controller counts a delivery before it tells the HUD.
    void Score(int row, int runs, int total) {
        // The count goes up first because the over text and the strip slot follow it: the second
        // delivery writes slot 1.
        ++StaticManager::numOfPlayedBalls;
        ui->ChangeInfosInUI(row, runs, total);
    }
    void Dismiss(int row, const std::string& reason, int total, int outs) {
        ++StaticManager::numOfPlayedBalls;
        // This overload takes a reason in place of runs. The two names are those expected
        // afterwards in Row3 and Row4 of the top left panel.
        ui->ChangeInfosInUI(row, reason, total, outs, "Next One", "Next Two");
    }
    std::string TopLeft(const std::string& path) const { return LabelText(hud.topLeftUI, path); }
    std::string TopRight(const std::string& path) const { return LabelText(hud.topRightUI, path); }
    std::string Row(int row, const std::string& child) const { return LabelText(hud.playersInTable[row], child); }
    Color RowImage(int row) const { return hud.playersInTable[row]->GetComponent<Image>()->color(); }
    // Counts the calls recorded since the app was made, so a test compares it with an earlier
    // reading.
    int InterstitialLoads() { return app.ads().CountCalls("LoadInterstitial"); }
    // The engine's current scale, as opposed to StaticManager::timeScale, which stores the speed
    // that ContinueGame goes back to.
    float TimeScale() { return app.engine().time().timeScale(); }

    // Declared before app, because app's configuration takes its path and members are destroyed in
    // reverse order, so the directory outlives the app.
    testing_support::TempDir dir;
    HeadlessApp app{EngineConfig{dir.path(), 3, false}};
    // Points into the loaded scene: hud and ui must not be used once "Menu" has replaced it.
    HudFixture hud;
    GameUIManager* ui = nullptr;
};

// The static pointer must be cleared along with the scene, or later code would reach a destroyed
// manager through it.
TEST_F(HudTest, RegistersItselfAndLetsGoWhenDestroyed) {
    EXPECT_EQ(StaticManager::gameUIManager, ui);
    app.LoadScene("Menu");
    EXPECT_EQ(StaticManager::gameUIManager, nullptr);
}

TEST_F(HudTest, ShowScorePopsUpRunsInGreenAndOutInRed) {
    struct Case {
        int score;
        std::string text;
        Color color;
    };
    // A score of 0 stands for a dismissal here, so it shows the word and not the digit.
    const std::vector<Case> cases{
        {0, "OUT", Color{255.0f, 0.0f, 0.0f, 1.0f}},
        {6, "6", Color{0.0f, 170.0f, 0.0f, 1.0f}},
        {1, "1", Color{0.0f, 170.0f, 0.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        // Hidden before each case, so the pop-up can only be up because ShowScore raised it.
        hud.scoreUI->SetActive(false);
        ui->ShowScore(c.score);
        EXPECT_TRUE(hud.scoreUI->activeSelf()) << c.score;
        EXPECT_EQ(hud.scoreUIText->text(), c.text);
        EXPECT_EQ(hud.scoreUIText->color(), c.color) << c.score;
    }
}

TEST_F(HudTest, OverTextRollsOverAtTheSixthDelivery) {
    // Deliveries 1-5 score for row 0, the 6th dismisses him, 7-12 score for row 1.
    const std::vector<std::pair<int, std::string>> expected{
        {1, "0.1"}, {5, "0.5"}, {6, "1.0"}, {7, "1.1"}, {12, "2.0"}};
    // Index of the next checkpoint. Only this entry is compared, so the table has to stay in
    // ascending order of deliveries.
    std::size_t next = 0;
    for (int n = 1; n <= 12; ++n) {
        if (n < 6)
            Score(0, 1, n);
        else if (n == 6)
            Dismiss(0, "Wicket hit by A.Beta", 5, 1);
        else
            Score(1, 1, n - 1);
        // The total passed for deliveries 7 to 12 is n - 1, as the sixth added no run. Both over
        // labels are checked, since the table footer and the top right panel have to agree.
        if (next < expected.size() && expected[next].first == n) {
            EXPECT_EQ(LabelText(hud.table, "Footer/OverNum"), expected[next].second) << n;
            EXPECT_EQ(TopRight("Row2/OversNum"), expected[next].second) << n;
            ++next;
        }
    }
    // Catches a checkpoint that the loop never reached, which would otherwise pass unnoticed.
    EXPECT_EQ(next, expected.size());
}

// Each case bats on its own row, so every card starts from its opening labels. Strike rate is runs
// per hundred balls with two decimals: 4 runs off 3 balls give 133.33, and 27 off 8 give 337.50.
// Fours and sixes count single balls, so 1, 1 and 2 make 4 runs but no four.
TEST_F(HudTest, ScoringReadsTheCardBackAndAddsTheBall) {
    struct Case {
        std::vector<int> runs;
        std::string runsBalls, strikeRate, fours, sixes;
    };
    const std::vector<Case> cases{
        {{4}, "4 (1)", "400.00", "1", "0"},
        {{6}, "6 (1)", "600.00", "0", "1"},
        {{1, 1, 2}, "4 (3)", "133.33", "0", "0"},
        {{1, 2, 2}, "5 (3)", "166.67", "0", "0"},
        {{6, 4, 3, 6, 1, 1, 4, 2}, "27 (8)", "337.50", "2", "2"},
    };
    // Runs on across the rows, 4, 10, 14, 19 and 46, because the team total does not start again
    // with a new batsman.
    int total = 0;
    for (std::size_t row = 0; row < cases.size(); ++row) {
        const Case& c = cases[row];
        for (int r : c.runs) Score(static_cast<int>(row), r, total += r);
        EXPECT_EQ(Row(row, "Runs_Balls"), c.runsBalls) << row;
        EXPECT_EQ(Row(row, "S_R"), c.strikeRate) << row;
        EXPECT_EQ(Row(row, "4s"), c.fours) << row;
        EXPECT_EQ(Row(row, "6s"), c.sixes) << row;
        // The top left panel shows the runs alone, so the expected text is cut at the space: "27
        // (8)" becomes "27".
        EXPECT_EQ(TopLeft("Row3/PlayerRun"), c.runsBalls.substr(0, c.runsBalls.find(' '))) << row;
        EXPECT_EQ(TopLeft("Row1/TotalRun"), std::to_string(total)) << row;
    }
}

// The rate is runs times six over balls: 10 runs off 4 balls give 15.0, and 8 off 7 give 6.857,
// shown as 6.9. A dismissal counts as a ball, so 1 run and a wicket give 3.0.
TEST_F(HudTest, RunRateIsRunsPerOverWithOneDecimal) {
    struct Case {
        std::vector<int> runs;  // 0 is a dismissal
        std::string rate;
    };
    const std::vector<Case> cases{
        {{1, 1, 1, 1, 1, 2}, "7.0"},
        {{4, 4, 1, 1}, "15.0"},
        {{2, 1, 1, 1}, "7.5"},
        {{1, 1, 1, 1, 1, 1, 2}, "6.9"},
        {{1, 0}, "3.0"},
        {{0}, "0.0"},
    };
    for (const Case& c : cases) {
        // The count is static and not part of the scene, so it is zeroed by hand; the reload
        // brings back unused labels. Without both, a case would carry on from the one before.
        StaticManager::numOfPlayedBalls = 0;
        app.LoadScene("Hud");
        int total = 0, outs = 0;
        for (int r : c.runs) {
            if (r == 0) {
                // The number of wickets down doubles as the row of the current batsman, so outs
                // goes up only after his row has been used.
                Dismiss(outs, "Wicket hit by A.Beta", total, outs + 1);
                ++outs;
            } else {
                Score(outs, r, total += r);
            }
        }
        EXPECT_EQ(TopLeft("Row2/CurrentRate"), c.rate) << c.runs.size() << " deliveries, " << total << " runs";
    }
}

// The second batsman has 1 run off 2 balls, which would be 50.00, yet his strike rate stays at the
// 100.00 written by his scoring ball. FoW holds the team total at the moment of the wicket, 0 and
// then 1.
TEST_F(HudTest, DismissalAddsTheBallButKeepsTheStrikeRate) {
    Dismiss(0, "Wicket hit by A.Beta", 0, 1);
    EXPECT_EQ(Row(0, "Runs_Balls"), "0 (1)");
    EXPECT_EQ(Row(0, "S_R"), hud_fixture::kStrikeRateStart);
    EXPECT_EQ(Row(0, "OutReason"), "Wicket hit by A.Beta");
    EXPECT_EQ(Row(0, "FoW"), "0");

    Score(1, 1, 1);
    EXPECT_EQ(Row(1, "S_R"), "100.00");
    Dismiss(1, "Bowled by G.Delta", 1, 2);
    EXPECT_EQ(Row(1, "Runs_Balls"), "1 (2)");
    EXPECT_EQ(Row(1, "S_R"), "100.00");
    EXPECT_EQ(Row(1, "FoW"), "1");
    EXPECT_EQ(TopLeft("Row1/OutPlayerNum"), "2");
    EXPECT_EQ(TopLeft("Row3/PlayerName"), "Next One");
    EXPECT_EQ(TopLeft("Row4/PlayerName"), "Next Two");
    EXPECT_EQ(TopLeft("Row3/PlayerRun"), "0");
    EXPECT_EQ(TopLeft("Row4/PlayerRun"), "0");
    // Two dismissals and one scoring ball make three deliveries, so dismissals do move the over
    // on.
    EXPECT_EQ(TopRight("Row2/OversNum"), "0.3");
    // Only the scoring ball reached the strip: the dismissals left their slots as they were.
    std::vector<std::string> strip;
    for (Text* t : hud.balls) strip.push_back(t->text());
    EXPECT_EQ(strip, (std::vector<std::string>{"-", "1", "-", "-", "-", "-"}));
}

// The colour goes two rows down, not one: row 0's moves to row 2 while row 1, already batting,
// keeps its own. At the second wicket row 1's goes to row 3, and row 2 still holds row 0's. The
// two colours thus stay with the two batsmen at the crease.
TEST_F(HudTest, DismissedRowTurnsRedAndTheIncomingRowTakesItsColour) {
    Dismiss(0, "Wicket hit by A.Beta", 0, 1);
    EXPECT_EQ(RowImage(0), (Color{1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(RowImage(1), RowColor(1));
    EXPECT_EQ(RowImage(2), RowColor(0));
    EXPECT_EQ(RowImage(3), RowColor(3));

    Dismiss(1, "Wicket hit by A.Beta", 0, 2);
    EXPECT_EQ(RowImage(1), (Color{1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(RowImage(2), RowColor(0));
    EXPECT_EQ(RowImage(3), RowColor(1));
}

TEST_F(HudTest, BowlerChangeClearsTheStrip) {
    // Fills five of the six slots, the last with the 6. The total is passed as 0 because nothing
    // here reads it.
    for (int r : {1, 2, 3, 4, 6}) Score(0, r, 0);
    EXPECT_EQ(hud.balls[4]->text(), "6");
    ui->ChangeBowler("Zed Quinn");
    EXPECT_EQ(TopRight("Row3/BowlerName"), "Zed Quinn");
    // Covers the sixth slot too, which was never written and must still hold its starting text.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(hud.balls[i]->text(), "-") << i;
}

// Updates 1, 3 and 5 ask, 2 and 4 do not. The second and third are dismissals, which shows that
// both kinds of update share one alternation.
TEST_F(HudTest, EveryOtherUpdateAsksForAnInterstitialStartingWithTheFirst) {
    // Each request goes through the rotation, which loads the next network's interstitial.
    const int before = InterstitialLoads();
    const std::vector<int> expectedRequests{1, 1, 2, 2, 3};
    for (std::size_t i = 0; i < expectedRequests.size(); ++i) {
        if (i == 1 || i == 2)
            Dismiss(static_cast<int>(i) - 1, "Wicket hit by A.Beta", 0, static_cast<int>(i));
        else
            Score(2, 1, 0);
        EXPECT_EQ(InterstitialLoads() - before, expectedRequests[i]) << "update " << i + 1;
    }
}

// Only a tap after the match is over has an effect: it returns to normal speed and to the menu. In
// the other two states the scene, the state and the scale have to stay as they were.
TEST_F(HudTest, TapInEachState) {
    struct Case {
        int state;
        int stateAfter;
        float timeScaleAfter;
        std::string sceneAfter;
    };
    // State 1 needs the delivery cycle and is covered with the real match scene. Quitting leaves
    // no stored fast ball behind.
    const std::vector<Case> cases{
        {kRunning, kRunning, 0.25f, "Hud"},
        {kPausedByPlayer, kPausedByPlayer, 0.25f, "Hud"},
        {kMatchOver, kRunning, 1.0f, "Menu"},
    };
    for (const Case& c : cases) {
        app.LoadScene("Hud");
        // The stored speed and the 0.25 set below differ from each other and from 1.0, so the
        // scale read at the end tells whether the tap left it alone, restored the stored speed or
        // reset it.
        StaticManager::timeScale = 1.5f;
        StaticManager::isPaused = c.state;
        app.engine().time().SetTimeScale(0.25f);
        app.Tap(kOpenSpace);
        app.Step();
        EXPECT_EQ(StaticManager::isPaused, c.stateAfter) << c.state;
        EXPECT_EQ(TimeScale(), c.timeScaleAfter) << c.state;
        EXPECT_EQ(app.scene().name(), c.sceneAfter) << c.state;
    }
}

// Each control is tried in all four states. It works in one of them and must change nothing in the
// other three, including the hit buttons.
TEST_F(HudTest, PauseOnlyWhileADeliveryRunsAndContinueOnlyWhilePaused) {
    struct Case {
        const char* control;
        int state;
        int stateAfter;
        bool panelAfter;
        float timeScaleAfter;
        bool hitButtonsBefore;
        bool hitButtonsAfter;
    };
    // Not 1.0, so that continuing is seen to restore the stored speed and not simply normal speed.
    StaticManager::timeScale = 0.75f;
    const std::vector<Case> cases{
        // A paused delivery takes no hit.
        {"pause", kRunning, kPausedByPlayer, true, 0.0f, true, false},
        {"pause", kWaitingForTap, kWaitingForTap, false, 0.25f, false, false},
        {"pause", kPausedByPlayer, kPausedByPlayer, true, 0.25f, false, false},
        {"pause", kMatchOver, kMatchOver, false, 0.25f, false, false},
        {"continue", kPausedByPlayer, kRunning, false, 0.75f, false, true},
        {"continue", kRunning, kRunning, false, 0.25f, true, true},
        {"continue", kWaitingForTap, kWaitingForTap, false, 0.25f, false, false},
        {"continue", kMatchOver, kMatchOver, false, 0.25f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.control) + " in state " + std::to_string(c.state));
        // Paused cases start from a pause taken while the delivery ran, with the buttons up.
        if (c.state == kPausedByPlayer) {
            // A real pause is taken here because setting the state alone would leave out the hit
            // buttons that PauseGame hides and ContinueGame has to bring back.
            StaticManager::isPaused = kRunning;
            hud.hitButtons->SetActive(true);
            ui->PauseGame();
            ASSERT_TRUE(hud.pauseMenu->activeSelf());
        } else {
            StaticManager::isPaused = c.state;
            hud.pauseMenu->SetActive(false);
            hud.hitButtons->SetActive(c.hitButtonsBefore);
        }
        EXPECT_EQ(hud.hitButtons->activeSelf(), c.hitButtonsBefore);
        // Overwrites the 0 left by a pause. A control that is ignored leaves 0.25, a pause gives 0
        // and a continue gives 0.75.
        app.engine().time().SetTimeScale(0.25f);
        if (std::string(c.control) == "pause")
            ui->PauseGame();
        else
            ui->ContinueGame();
        EXPECT_EQ(StaticManager::isPaused, c.stateAfter);
        EXPECT_EQ(hud.pauseMenu->activeSelf(), c.panelAfter);
        EXPECT_EQ(TimeScale(), c.timeScaleAfter);
        EXPECT_EQ(hud.hitButtons->activeSelf(), c.hitButtonsAfter);
    }
}

// The state and both scales are checked before the step, so QuitGame has to set them itself; the
// scene name is read only after a frame has run.
TEST_F(HudTest, QuitGoesBackToNormalSpeedAndLoadsTheMenu) {
    // The last reset of the match stored a fast ball.
    StaticManager::timeScale = 1.4f;
    StaticManager::isPaused = kPausedByPlayer;
    app.engine().time().SetTimeScale(0.0f);
    ui->QuitGame();
    EXPECT_EQ(StaticManager::isPaused, kRunning);
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_EQ(StaticManager::timeScale, 1.0f);
    app.Step();
    EXPECT_EQ(app.scene().name(), "Menu");
}

// Each label keeps its value when a call brings nothing for it: after 4 runs, a wicket and an
// empty ball they read 4 and 1.
TEST_F(HudTest, ChallengeDisplayWritesRunsAndOutsSeparately) {
    ui->PlaceChallengeInfosToUI("Hit three 4 in an over.");
    EXPECT_EQ(hud.challengeTargetText->text(), "Hit three 4 in an over.");
    // Set by hand, since the Score helper is not used; the count picks the strip slot, so count 1
    // writes slot 0. The next two balls score nothing and leave their slots at "-".
    StaticManager::numOfPlayedBalls = 1;
    ui->ChangeChallengeInfosToUI(4, 4, 0);
    StaticManager::numOfPlayedBalls = 2;
    ui->ChangeChallengeInfosToUI(0, 0, 1);
    StaticManager::numOfPlayedBalls = 3;
    ui->ChangeChallengeInfosToUI(0, 0, 0);
    EXPECT_EQ(hud.runsPointText->text(), "4");
    EXPECT_EQ(hud.outNumText->text(), "1");
    EXPECT_EQ(hud.balls[0]->text(), "4");
    EXPECT_EQ(hud.balls[1]->text(), "-");
    EXPECT_EQ(hud.balls[2]->text(), "-");
}

}  // namespace
