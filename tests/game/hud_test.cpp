// The in-match HUD on a bare HUD tree: the pop-up, the batting card drawn from a Scorecard, the
// over text, the ball strip, the interstitial alternation, the panels that follow the match flow
// and the match-flow controls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/static_manager.h"
#include "engine/ads/simulated_ads.h"
#include "engine/backends/headless/headless_app.h"
#include "hud_fixture.h"
#include "modes/scorecard.h"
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

// Fixture for tests that change a Scorecard, have the HUD draw it and read the labels back. The
// tests mostly work without stepping a frame, so what they check is done inside the draw or the
// control call itself.
class HudTest : public ::testing::Test {
protected:
    void SetUp() override {
        StaticManager::ResetToDefaults();
        app.RegisterScene("Menu", [](Scene&) {});
        app.RegisterScene("Hud", [this](Scene& scene) {
            // This runs on each load of "Hud", so hud and ui are replaced together and point into
            // the newest tree. Widget pointers copied out before a load must not be used after it.
            hud = hud_fixture::BuildHudFixture(scene);
            ui = hud_fixture::AttachGameUI(scene, hud);
        });
        Reload();
    }

    // A fresh scene and a fresh innings on the card it draws.
    void Reload() {
        // The load comes first because building the scene is what sets ui, which the draw at the
        // end needs. On the call from SetUp, ui is still null until this returns.
        app.LoadScene("Hud");
        card = Scorecard{};
        card.StartInnings("Coral Sharks", "Bayside Comets", 60, "(7)", Players(), "Alpha Beta");
        // The HUD is given the address of the fixture's own member. Assigning a new Scorecard to
        // card later keeps that address, so the pointer does not have to be set again.
        StaticManager::scorecard = &card;
        ui->DrawScorecard(card);
    }
    static std::vector<std::string> Players() {
        std::vector<std::string> names;
        // With kRows at 11 the names run from "Player 0" to "Player 10", so a name also tells
        // which table row it belongs to.
        for (int i = 0; i < hud_fixture::kRows; ++i) names.push_back("Player " + std::to_string(i));
        return names;
    }
    // One delivery that scores: the card is changed first and then drawn, since the labels are
    // only checked after a draw.
    void Score(int runs) {
        card.Score(runs);
        ui->DrawScorecard(card);
    }
    void Dismiss(const std::string& reason) {
        card.Dismiss(reason);
        ui->DrawScorecard(card);
    }
    // A wrong path gives "<missing>", so it shows up as a text mismatch in the check and not as a
    // crash.
    std::string TopLeft(const std::string& path) const { return LabelText(hud.topLeftUI, path); }
    std::string TopRight(const std::string& path) const { return LabelText(hud.topRightUI, path); }
    std::string Row(int row, const std::string& child) const { return LabelText(hud.playersInTable[row], child); }
    Color RowImage(int row) const { return hud.playersInTable[row]->GetComponent<Image>()->color(); }
    // The count covers the whole life of the app, including loads made during SetUp, so a test has
    // to subtract a reading taken at its start.
    int InterstitialLoads() { return app.ads().CountCalls("LoadInterstitial"); }
    float TimeScale() { return app.engine().time().timeScale(); }

    // Members are destroyed in reverse order, so the directory is declared before the app that is
    // configured with its path and outlives it.
    testing_support::TempDir dir;
    HeadlessApp app{testing_support::QuietConfig(dir.path(), 3)};
    HudFixture hud;
    GameUIManager* ui = nullptr;
    Scorecard card;
};

// The static pointer has to follow the scene's lifetime: once "Menu" replaces "Hud" the manager is
// gone, and a pointer left behind would dangle. The fixture's ui is not cleared, so it must not be
// used after the load.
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
        // The banner across the picture that comes with the pop-up; an out's names its cause
        // when a match's ball is there to say it.
        std::string banner;
    };
    const std::vector<Case> cases{
        {0, "OUT", Color{255.0f, 0.0f, 0.0f, 1.0f}, "OUT"},
        {6, "6", Color{0.0f, 170.0f, 0.0f, 1.0f}, "SIX!"},
        {4, "4", Color{0.0f, 170.0f, 0.0f, 1.0f}, "FOUR!"},
        {1, "1", Color{0.0f, 170.0f, 0.0f, 1.0f}, ""},
    };
    for (const Case& c : cases) {
        // Hiding the pop-up first makes the check below prove that this call showed it. The tree
        // is shared by all the cases, so the text, colour and banner must each overwrite what the
        // case before left.
        hud.scoreUI->SetActive(false);
        ui->ShowScore(c.score);
        EXPECT_TRUE(hud.scoreUI->activeSelf()) << c.score;
        EXPECT_EQ(hud.scoreUIText->text(), c.text);
        EXPECT_EQ(hud.scoreUIText->color(), c.color) << c.score;
        // A fatal check, because the next line dereferences the banner.
        ASSERT_TRUE(hud.banner);
        EXPECT_EQ(hud.banner->text(), c.banner) << c.score;
    }
}

TEST_F(HudTest, OverTextRollsOverAtTheSixthDelivery) {
    // Deliveries 1-5 score for row 0, the 6th dismisses him, 7-12 score for row 1.
    const std::vector<std::pair<int, std::string>> expected{
        {1, "0.1"}, {5, "0.5"}, {6, "1.0"}, {7, "1.1"}, {12, "2.0"}};
    // Index of the next checkpoint. The list is in delivery order, so one forward pass finds them
    // all.
    std::size_t next = 0;
    for (int n = 1; n <= 12; ++n) {
        // A wicket uses up a delivery just as a run does, so the sixth one completes the over: the
        // text goes from "0.5" to "1.0" and never reads "0.6". The seventh is then one whole over
        // and one ball, "1.1".
        if (n == 6)
            Dismiss("Wicket hit by A.Beta");
        else
            Score(1);
        if (next < expected.size() && expected[next].first == n) {
            EXPECT_EQ(LabelText(hud.table, "Footer/OverNum"), expected[next].second) << n;
            EXPECT_EQ(TopRight("Row2/OversNum"), expected[next].second) << n;
            ++next;
        }
    }
    // Without this, a checkpoint the loop never reached would go unchecked and the test would
    // still pass.
    EXPECT_EQ(next, expected.size());
}

TEST_F(HudTest, ScoringAddsTheBallToTheBattersLine) {
    struct Case {
        std::vector<int> runs;
        std::string runsBalls, strikeRate, fours, sixes;
    };
    // Strike rate is runs times 100 over balls, to two decimals: 27 runs from 8 balls give 337.50,
    // and 5 from 3 give 166.67. Fours and sixes count single deliveries, so 1, 1 and 2 add up to 4
    // runs but no four.
    const std::vector<Case> cases{
        {{4}, "4 (1)", "400.00", "1", "0"},
        {{6}, "6 (1)", "600.00", "0", "1"},
        {{1, 1, 2}, "4 (3)", "133.33", "0", "0"},
        {{1, 2, 2}, "5 (3)", "166.67", "0", "0"},
        {{6, 4, 3, 6, 1, 1, 4, 2}, "27 (8)", "337.50", "2", "2"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        Reload();
        int total = 0;
        for (int r : c.runs) {
            Score(r);
            total += r;
        }
        EXPECT_EQ(Row(0, "Runs_Balls"), c.runsBalls) << i;
        EXPECT_EQ(Row(0, "S_R"), c.strikeRate) << i;
        EXPECT_EQ(Row(0, "4s"), c.fours) << i;
        EXPECT_EQ(Row(0, "6s"), c.sixes) << i;
        // The panel shows the runs alone, so the expected text is cut at the space: "27 (8)"
        // becomes "27".
        EXPECT_EQ(TopLeft("Row3/PlayerRun"), c.runsBalls.substr(0, c.runsBalls.find(' '))) << i;
        EXPECT_EQ(TopLeft("Row1/TotalRun"), std::to_string(total)) << i;
        // The batter at the other end has faced nothing.
        EXPECT_EQ(Row(1, "Runs_Balls"), "0 (0)") << i;
    }
}

TEST_F(HudTest, RunRateIsRunsPerOverWithOneDecimal) {
    struct Case {
        std::vector<int> runs;  // 0 is a dismissal
        std::string rate;
    };
    // The rate is runs times 6 over deliveries, rounded to one decimal: 8 runs from 7 balls are
    // 6.857, shown as "6.9". A dismissal adds a ball and no runs, so a single followed by a wicket
    // is 1 * 6 / 2, or "3.0".
    const std::vector<Case> cases{
        {{1, 1, 1, 1, 1, 2}, "7.0"},
        {{4, 4, 1, 1}, "15.0"},
        {{2, 1, 1, 1}, "7.5"},
        {{1, 1, 1, 1, 1, 1, 2}, "6.9"},
        {{1, 0}, "3.0"},
        {{0}, "0.0"},
    };
    for (const Case& c : cases) {
        Reload();
        int total = 0;
        for (int r : c.runs) {
            if (r == 0)
                Dismiss("Wicket hit by A.Beta");
            else
                Score(r);
            total += r;
        }
        EXPECT_EQ(TopLeft("Row2/CurrentRate"), c.rate) << c.runs.size() << " deliveries, " << total << " runs";
    }
}

TEST_F(HudTest, DismissalAddsTheBallButKeepsTheStrikeRate) {
    Dismiss("Wicket hit by A.Beta");
    EXPECT_EQ(Row(0, "Runs_Balls"), "0 (1)");
    EXPECT_EQ(Row(0, "S_R"), hud_fixture::kStrikeRateStart);
    EXPECT_EQ(Row(0, "OutReason"), "Wicket hit by A.Beta");
    EXPECT_EQ(Row(0, "FoW"), "0");

    // After the first wicket the next run goes to row 1, who was already in, and not to row 2, who
    // has just come in.
    Score(1);
    EXPECT_EQ(Row(1, "S_R"), "100.00");
    Dismiss("Bowled by G.Delta");
    EXPECT_EQ(Row(1, "Runs_Balls"), "1 (2)");
    // Worked out afresh, 1 run from 2 balls would be 50.00. The rate from before the dismissal
    // stays, although the ball count beside it has moved on.
    EXPECT_EQ(Row(1, "S_R"), "100.00");
    EXPECT_EQ(Row(1, "FoW"), "1");
    EXPECT_EQ(TopLeft("Row1/OutPlayerNum"), "2");
    // Rows 0 and 1 are out, so the two batters now in are rows 2 and 3, neither of whom has faced
    // a ball.
    EXPECT_EQ(TopLeft("Row3/PlayerName"), "Player 2");
    EXPECT_EQ(TopLeft("Row4/PlayerName"), "Player 3");
    EXPECT_EQ(TopLeft("Row3/PlayerRun"), "0");
    EXPECT_EQ(TopLeft("Row4/PlayerRun"), "0");
    EXPECT_EQ(TopRight("Row2/OversNum"), "0.3");
    // Each ball bowled has its box: a wicket's reads "W", unlike the "-" of a ball still to come.
    std::vector<std::string> strip;
    for (Text* t : hud.balls) strip.push_back(t->text());
    EXPECT_EQ(strip, (std::vector<std::string>{"W", "1", "W", "-", "-", "-"}));
}

// Each row starts in a colour of its own, so the moves can be traced: the first wicket hands row
// 0's colour to row 2, the second hands row 1's to row 3. Row 2 must keep the colour it was given
// through the second draw.
TEST_F(HudTest, DismissedRowTurnsRedAndTheIncomingRowTakesItsColour) {
    Dismiss("Wicket hit by A.Beta");
    EXPECT_EQ(RowImage(0), (Color{1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(RowImage(1), RowColor(1));
    EXPECT_EQ(RowImage(2), RowColor(0));
    EXPECT_EQ(RowImage(3), RowColor(3));

    Dismiss("Wicket hit by A.Beta");
    EXPECT_EQ(RowImage(1), (Color{1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(RowImage(2), RowColor(0));
    EXPECT_EQ(RowImage(3), RowColor(1));
}

TEST_F(HudTest, BowlerChangeClearsTheStrip) {
    for (int r : {1, 2, 3, 4, 6}) Score(r);
    EXPECT_EQ(hud.balls[4]->text(), "6");
    EXPECT_EQ(TopRight("Row3/BowlerName"), "Alpha Beta");
    // Only five balls have been bowled, so it is NewOver that empties the strip here and not a
    // sixth delivery.
    card.NewOver("Zed Quinn");
    ui->DrawScorecard(card);
    EXPECT_EQ(TopRight("Row3/BowlerName"), "Zed Quinn");
    for (int i = 0; i < 6; ++i) EXPECT_EQ(hud.balls[i]->text(), "-") << i;
}

TEST_F(HudTest, EveryOtherUpdateAsksForAnInterstitialStartingWithTheFirst) {
    // Each request goes through the rotation, which loads the next network's interstitial.
    const int before = InterstitialLoads();
    const std::vector<int> expectedRequests{1, 1, 2, 2, 3};
    for (std::size_t i = 0; i < expectedRequests.size(); ++i) {
        // Wickets fall on updates 2 and 3, one without a request and one with. Runs and wickets
        // therefore share a single alternation, with requests on updates 1, 3 and 5.
        if (i == 1 || i == 2)
            Dismiss("Wicket hit by A.Beta");
        else
            Score(1);
        EXPECT_EQ(InterstitialLoads() - before, expectedRequests[i]) << "update " << i + 1;
    }
}

TEST_F(HudTest, TapInEachState) {
    struct Case {
        MatchFlow state;
        MatchFlow stateAfter;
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
        // Loaded again for each case, because a tap may leave the app in "Menu".
        app.LoadScene("Hud");
        StaticManager::timeScale = 1.5f;
        StaticManager::isPaused = c.state;
        // The clock gets a value that differs from both the stored 1.5 and normal speed. Reading
        // 0.25 afterwards means the tap left the clock alone, while 1.0 means it was reset and not
        // set from the stored speed.
        app.engine().time().SetTimeScale(0.25f);
        app.Tap(kOpenSpace);
        app.Step();
        EXPECT_EQ(StaticManager::isPaused, c.stateAfter) << c.state;
        EXPECT_EQ(TimeScale(), c.timeScaleAfter) << c.state;
        EXPECT_EQ(app.scene().name(), c.sceneAfter) << c.state;
    }
}

TEST_F(HudTest, PauseOnlyWhileADeliveryRunsAndContinueOnlyWhilePaused) {
    struct Case {
        const char* control;
        MatchFlow state;
        MatchFlow stateAfter;
        bool panelAfter;
        float timeScaleAfter;
        bool hitButtonsBefore;
        bool hitButtonsAfter;
    };
    // Three speeds are kept apart: 0.75 is stored for the next ball, 1.5 is the ball in flight
    // when the pause is taken, and 0.25 marks a clock the tested call did not touch.
    StaticManager::timeScale = 0.75f;
    const std::vector<Case> cases{
        // A paused delivery takes no hit.
        {"pause", kRunning, kPausedByPlayer, true, 0.0f, true, false},
        {"pause", kWaitingForTap, kWaitingForTap, false, 0.25f, false, false},
        {"pause", kPausedByPlayer, kPausedByPlayer, true, 0.25f, false, false},
        {"pause", kMatchOver, kMatchOver, false, 0.25f, false, false},
        // The ball in flight goes on at its own speed (1.5, a fast ball), not the next ball's 0.75.
        {"continue", kPausedByPlayer, kRunning, false, 1.5f, false, true},
        {"continue", kRunning, kRunning, false, 0.25f, true, true},
        {"continue", kWaitingForTap, kWaitingForTap, false, 0.25f, false, false},
        {"continue", kMatchOver, kMatchOver, false, 0.25f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.control) + " in state " + std::to_string(c.state));
        // Paused cases start from a pause taken while the delivery ran, with the buttons up.
        if (c.state == kPausedByPlayer) {
            // The pause goes through PauseGame and is not just written into the flow, since
            // ContinueGame has to bring back the 1.5 that was running at that moment.
            StaticManager::isPaused = kRunning;
            hud.hitButtons->SetActive(true);
            app.engine().time().SetTimeScale(1.5f);
            ui->PauseGame();
            ASSERT_TRUE(hud.pauseMenu->activeSelf());
        } else {
            StaticManager::isPaused = c.state;
            hud.pauseMenu->SetActive(false);
            hud.hitButtons->SetActive(c.hitButtonsBefore);
        }
        // Checks the starting point. For the paused cases it also confirms that PauseGame took the
        // buttons down.
        EXPECT_EQ(hud.hitButtons->activeSelf(), c.hitButtonsBefore);
        // Set after the preparing pause, which had stopped the clock. A second pause must leave
        // this value, and a continue must replace it with 1.5.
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

TEST_F(HudTest, QuitGoesBackToNormalSpeedAndLoadsTheMenu) {
    // The last reset of the match stored a fast ball.
    StaticManager::timeScale = 1.4f;
    StaticManager::isPaused = kPausedByPlayer;
    app.engine().time().SetTimeScale(0.0f);
    ui->QuitGame();
    // The flow and both speeds are checked before any frame runs, so QuitGame itself has to reset
    // them. The scene name is read only after a step.
    EXPECT_EQ(StaticManager::isPaused, kRunning);
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_EQ(StaticManager::timeScale, 1.0f);
    app.Step();
    EXPECT_EQ(app.scene().name(), "Menu");
}

TEST_F(HudTest, ChallengeDisplayWritesRunsAndOutsSeparately) {
    // Replaces the innings SetUp started, at the address the HUD already holds.
    card = Scorecard{};
    card.StartChallenge("Hit three 4 in an over.");
    ui->DrawScorecard(card);
    EXPECT_EQ(hud.challengeTargetText->text(), "Hit three 4 in an over.");
    Score(4);
    EXPECT_EQ(hud.runsPointText->text(), "4");
    EXPECT_EQ(hud.outNumText->text(), "0");
    // The wicket raises the outs and leaves the runs at 4. It still counts as a delivery, taking
    // the second box of the strip and moving the over text to "0.2".
    Dismiss("");
    EXPECT_EQ(hud.runsPointText->text(), "4");
    EXPECT_EQ(hud.outNumText->text(), "1");
    EXPECT_EQ(hud.balls[0]->text(), "4");
    EXPECT_EQ(hud.balls[1]->text(), "W");
    EXPECT_EQ(hud.balls[2]->text(), "-");
    EXPECT_EQ(TopRight("Row2/OversNum"), "0.2");
    // A quick match's labels are not the challenge's to write.
    EXPECT_EQ(TopLeft("Row1/TotalRun"), "0");
}

}  // namespace
