// The quick match driven through its two result reports on a bare HUD: set-up, win and loss,
// bowler rotation, out captions and the end of an over.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/static_manager.h"
#include "engine/backends/headless/headless_app.h"
#include "hud_fixture.h"
#include "modes/quick_match_manager.h"
#include "platform/log.h"
#include "platform/time.h"
#include "test_support.h"
#include "ui/game_ui_manager.h"

using namespace engine;
using hud_fixture::HudFixture;
using hud_fixture::LabelText;

namespace {

// Gives the short team name the board is expected to show: "Coral Sharks" becomes "COR". A name
// under three characters is used whole. The cast to unsigned char is needed because toupper is
// undefined for negative values, which a plain char can hold.
std::string Upper3(const std::string& s) {
    std::string out = s.substr(0, 3);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Plays a match without any ball physics: a test reports each result straight to the manager, then
// reads the labels and the static counters. Follow runs after each scene load and each report,
// before anything is checked.
class QuickMatchTest : public hud_fixture::ModeSceneTest<QuickMatchManager> {
protected:
    // Only registers the scene. Loading is left to the test, so that it can first change the
    // selected team, the static counters or alterHud, which take effect when the scene is built.
    void SetUp() override {
        RegisterModeScene("Game");
        StaticManager::selectedTeam = "Coral Sharks";
    }

    void Load() {
        app.LoadScene("Game");
        Follow();
    }

    // A delivery is started before its result is reported, as in play, so each call stands for one
    // complete ball.
    void Hit(int runs) {
        StartDelivery();
        manager->HitPlayer(runs);
        Follow();
    }
    // Reason 0 gives the caption "Wicket hit by" and 1 gives "Bowled by"; a number without a
    // caption of its own, such as 7, falls back to the first.
    void Out(int reason = 0) {
        StartDelivery();
        manager->OutPlayer(reason);
        Follow();
    }
    // The state between two balls: the clock stands still and the board is open, while the
    // controls and the score are hidden. It also proves that the match isn't over, so tests use it
    // after the last ball that must not end it.
    void ExpectWaitingForTap() {
        EXPECT_EQ(StaticManager::isPaused, kWaitingForTap);
        EXPECT_EQ(app.engine().time().timeScale(), 0.0f);
        EXPECT_TRUE(hud.table->activeSelf());
        EXPECT_FALSE(hud.hitButtons->activeSelf());
        EXPECT_FALSE(hud.scoreUI->activeSelf());
        EXPECT_FALSE(hud.gameOverMenu->activeSelf());
    }
    // Takes the names of the two result captions and looks both up without a null check, so it
    // can't be used on a scene that lacks one of them.
    void ExpectMatchOver(const std::string& shown, const std::string& hidden) {
        ExpectMatchHudClosed();
        EXPECT_TRUE(hud.gameOverMenu->activeSelf());
        EXPECT_TRUE(hud.gameOverMenu->Find(shown)->activeSelf());
        EXPECT_FALSE(hud.gameOverMenu->Find(hidden)->activeSelf());
    }
    std::string TopLeft(const std::string& path) const { return LabelText(hud.topLeftUI, path); }
    std::string TopRight(const std::string& path) const { return LabelText(hud.topRightUI, path); }
    // Rows count from 0 here, while the scene's names start at 1: row 0 is Player1.
    std::string Row(int row, const std::string& child) const { return LabelText(hud.playersInTable[row], child); }
    // Reads the labels for the six balls of the current over; "-" marks a ball not bowled yet.
    std::vector<std::string> Strip() const {
        std::vector<std::string> out;
        for (Text* t : hud.balls) out.push_back(t->text());
        return out;
    }
};

TEST_F(QuickMatchTest, SetUpPicksTheSidesAndTargetAndFillsTheBoard) {
    // Left over from an earlier match in the same process.
    StaticManager::numOfPlayedBalls = 23;
    // The wrong mode and the 23 balls are there so that the checks below fail if set-up leaves
    // either value alone.
    StaticManager::gameMode = kChallenge;
    Load();
    ASSERT_EQ(StaticManager::quickMatchManager, manager);
    EXPECT_EQ(StaticManager::gameMode, kQuickMatch);
    EXPECT_EQ(StaticManager::numOfPlayedBalls, 0);
    ExpectWaitingForTap();

    ASSERT_NE(manager->currentTeam, nullptr);
    ASSERT_NE(manager->bowlerTeam, nullptr);
    EXPECT_EQ(manager->currentTeam->teamName, "Coral Sharks");
    EXPECT_NE(manager->bowlerTeam->teamName, "Coral Sharks");

    const Team& batting = *manager->currentTeam;
    EXPECT_EQ(hud.tableTeamNameText->text(), "Coral Sharks");
    for (int i = 0; i < 11; ++i) EXPECT_EQ(Row(i, "Name"), batting.players[i]);
    EXPECT_EQ(TopLeft("Row1/TeamShortName"), "COR");
    EXPECT_EQ(TopLeft("Row1/BowlerTeamName"), Upper3(manager->bowlerTeam->teamName));
    EXPECT_EQ(TopLeft("Row1/TargetRun"), std::to_string(manager->targetRun));
    // The first two players of the batting side open, and the other side's first player bowls the
    // first over.
    EXPECT_EQ(TopLeft("Row3/PlayerName"), batting.players[0]);
    EXPECT_EQ(TopLeft("Row4/PlayerName"), batting.players[1]);
    EXPECT_EQ(TopRight("Row3/BowlerName"), manager->bowlerTeam->players[0]);
    EXPECT_EQ(TopRight("Row2/TargetOvers"), QuickMatchManager::OversLabel(manager->targetRun));
}

TEST_F(QuickMatchTest, OversLabelFollowsTheTarget) {
    // The pairs sit on both edges of each step: 45 still gives 5 overs and 50 gives 7, 65 still
    // gives 7 and 70 gives 10.
    const std::vector<std::pair<int, std::string>> cases{
        {40, "(5)"}, {45, "(5)"}, {50, "(7)"}, {65, "(7)"}, {70, "(10)"}, {95, "(10)"}};
    for (const auto& [target, label] : cases) EXPECT_EQ(QuickMatchManager::OversLabel(target), label) << target;
}

TEST_F(QuickMatchTest, DrawsEveryOtherSideAndOnlyTargetsFromFortyToNinetyFive) {
    std::set<int> targets;
    std::set<std::string> opponents;
    // The seeds are fixed, so the 60 draws are the same on each run and the counts below can't
    // fail by chance.
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        testing_support::TempDir seedDir;
        HeadlessApp seeded{testing_support::QuietConfig(seedDir.path(), seed)};
        HudFixture seededHud;
        QuickMatchManager* seededMatch = nullptr;
        // The builder captures these locals by reference and runs during LoadScene, so they have
        // to be declared before it and outlive it.
        seeded.RegisterScene("Game", [&](Scene& scene) {
            seededHud = hud_fixture::BuildHudFixture(scene);
            hud_fixture::AttachGameUI(scene, seededHud);
            seededMatch = scene.CreateObject("Managers")->AddComponent<QuickMatchManager>();
        });
        seeded.LoadScene("Game");
        const int target = seededMatch->targetRun;
        EXPECT_TRUE(target >= 40 && target <= 95 && target % 5 == 0) << target;
        EXPECT_NE(seededMatch->bowlerTeam->teamName, "Coral Sharks");
        targets.insert(target);
        opponents.insert(seededMatch->bowlerTeam->teamName);
    }
    // All seven other sides must turn up. Multiples of 5 from 40 to 95 make 12 possible targets,
    // of which at least 10 must be drawn.
    EXPECT_EQ(opponents.size(), 7u);
    EXPECT_GE(targets.size(), 10u);
}

TEST_F(QuickMatchTest, TheBoardShowsTheSideThatBats) {
    struct Case {
        std::string chosen;
        std::string bats;   // empty: the first side of the roster
        std::string shown;  // empty: the name of the side that bats
        bool warns;
    };
    const std::vector<Case> cases{
        {"Coral Sharks", "Coral Sharks", "Coral Sharks", false},
        // Part of a name picks the side and is shown as the player chose it.
        {"Sharks", "Coral Sharks", "Sharks", false},
        {"Nowhere XI", "", "", true},
        {"", "", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("selectedTeam \"" + c.chosen + "\"");
        // Has to be set before Load, because the sides are picked while the scene is set up.
        StaticManager::selectedTeam = c.chosen;
        Load();
        ASSERT_NE(manager->currentTeam, nullptr);
        const Team& batting = *manager->currentTeam;
        EXPECT_EQ(batting.teamName, c.bats.empty() ? manager->teamDb.teams[0].teamName : c.bats);
        const std::string shown = c.shown.empty() ? batting.teamName : c.shown;
        EXPECT_EQ(hud.tableTeamNameText->text(), shown);
        // The short name follows the text shown, not the side found: "Sharks" gives "SHA" although
        // Coral Sharks bat.
        EXPECT_EQ(TopLeft("Row1/TeamShortName"), Upper3(shown));
        EXPECT_EQ(Row(0, "Name"), batting.players[0]);
        EXPECT_EQ(TopLeft("Row3/PlayerName"), batting.players[0]);
        // Each case's name, in quotes, appears in no other case's warning.
        bool warned = false;
        // The log is not cleared between cases, so the whole of it is searched. The quotes matter:
        // "Sharks" with its opening quote doesn't match inside "Coral Sharks".
        for (const LogEntry& e : app.engine().log().entries())
            warned |=
                e.level == LogLevel::Warning && e.message.find("\"" + c.chosen + "\"") != std::string::npos;
        EXPECT_EQ(warned, c.warns);
        ExpectWaitingForTap();
    }
}

TEST_F(QuickMatchTest, ReachingTheTargetGoesOnAndPassingItWins) {
    Load();
    // Replaces the drawn target, which differs with the seed, by the highest one that can be
    // drawn.
    manager->targetRun = 95;
    // 15 * 6 + 4 + 1 = 95 runs in 17 balls, level with the target. The match must go on, because
    // only a higher total wins.
    for (int i = 0; i < 15; ++i) Hit(6);
    Hit(4);
    Hit(1);
    EXPECT_EQ(manager->totalRun, 95);
    ExpectWaitingForTap();
    EXPECT_EQ(StaticManager::numOfPlayedBalls, 17);
    EXPECT_EQ(TopLeft("Row1/TotalRun"), "95");

    Hit(1);
    ExpectMatchOver("WinText", "LoseText");
    EXPECT_EQ(manager->totalRun, 96);
    // The winning ball is neither counted nor written.
    EXPECT_EQ(StaticManager::numOfPlayedBalls, 17);
    // The total in the manager is already 96, but the board and the batter's row keep the state
    // after ball 17. Only the report counter includes the last ball, hence 18.
    EXPECT_EQ(TopLeft("Row1/TotalRun"), "95");
    EXPECT_EQ(Row(0, "Runs_Balls"), "95 (17)");
    EXPECT_EQ(manager->reports, 18);
}

TEST_F(QuickMatchTest, TenthOutLosesWithoutCountingTheBall) {
    Load();
    Hit(2);
    // One hit and nine outs make ten balls. After n outs the batters shown are players n and n +
    // 1, so the ninth out brings on the last pair, 9 and 10.
    for (int i = 0; i < 9; ++i) Out();
    ExpectWaitingForTap();
    EXPECT_EQ(TopLeft("Row1/OutPlayerNum"), "9");
    EXPECT_EQ(TopLeft("Row3/PlayerName"), manager->currentTeam->players[9]);
    EXPECT_EQ(TopLeft("Row4/PlayerName"), manager->currentTeam->players[10]);
    EXPECT_EQ(StaticManager::numOfPlayedBalls, 10);

    Out();
    ExpectMatchOver("LoseText", "WinText");
    // The tenth out ends the match before anything is written: the out count stays at 9, the ball
    // count at 10, and the last batter's row has no runs, balls or reason. It still counts as the
    // eleventh report.
    EXPECT_EQ(TopLeft("Row1/OutPlayerNum"), "9");
    EXPECT_EQ(manager->outPlayerNum, 9);
    EXPECT_EQ(StaticManager::numOfPlayedBalls, 10);
    EXPECT_EQ(Row(9, "Runs_Balls"), "0 (0)");
    EXPECT_EQ(Row(9, "OutReason"), "");
    EXPECT_EQ(manager->reports, 11);
}

TEST_F(QuickMatchTest, OutCaptionAbbreviatesTheBowlersFirstName) {
    struct Case {
        std::string bowler;
        int reason;
        std::string caption;
    };
    // Only the first word is cut to its initial, and everything after the first space stays, so
    // "Alpha Beta Gamma" becomes "A.Beta Gamma".
    const std::vector<Case> cases{
        {"Alpha Beta", 0, "Wicket hit by A.Beta"},
        {"Alpha Beta Gamma", 0, "Wicket hit by A.Beta Gamma"},
        {"Alpha Beta", 1, "Bowled by A.Beta"},
        {"Alpha Beta", 7, "Wicket hit by A.Beta"},
    };
    Load();
    Team bowlers("Test Eleven", Team::Players{});
    // The manager only points at this local team and doesn't own it, so no ball may be reported
    // once the team has gone out of scope.
    manager->bowlerTeam = &bowlers;
    // Each out moves on to the next batter, so case i lands in row i. Four balls stay within the
    // first over, which keeps slot 0 bowling, and its name is read afresh at each out.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        bowlers.players[0] = cases[i].bowler;
        Out(cases[i].reason);
        EXPECT_EQ(Row(static_cast<int>(i), "OutReason"), cases[i].caption);
    }
}

TEST_F(QuickMatchTest, SixthBallEndsTheOverAfterItIsShown) {
    // Whether the sixth ball scores or is a dismissal, it is written under the bowler who bowled
    // it; then the next bowler comes on with a clean strip.
    for (bool outOnSixth : {false, true}) {
        SCOPED_TRACE(outOnSixth ? "out on the sixth ball" : "runs on the sixth ball");
        // The second pass must not inherit balls or teams from the first. The reset also touches
        // the selected team, so it is chosen again before Load.
        StaticManager::ResetToDefaults();
        StaticManager::selectedTeam = "Coral Sharks";
        Load();
        manager->targetRun = 95;
        Team bowlers("Test Eleven", Team::Players{"Alpha Beta", "Gamma Delta"});
        manager->bowlerTeam = &bowlers;
        // Five balls worth 1, 1, 4, 1 and 1 leave the over one ball short, so the strip can be
        // checked before it is cleared.
        for (int i = 0; i < 5; ++i) Hit(i == 2 ? 4 : 1);
        EXPECT_EQ(Strip(), (std::vector<std::string>{"1", "1", "4", "1", "1", "-"}));
        if (outOnSixth)
            Out();
        else
            Hit(2);
        EXPECT_EQ(StaticManager::numOfPlayedBalls, 6);
        EXPECT_EQ(TopRight("Row2/OversNum"), "1.0");
        EXPECT_EQ(LabelText(hud.table, "Footer/OverNum"), "1.0");
        // By now the second bowler is on, yet the caption checked below must still name Alpha
        // Beta, who bowled the sixth ball. Changing the bowler before writing the out would credit
        // the wrong one.
        EXPECT_EQ(TopRight("Row3/BowlerName"), "Gamma Delta");
        EXPECT_EQ(Strip(), std::vector<std::string>(6, "-"));
        EXPECT_EQ(Row(0, "OutReason"), outOnSixth ? "Wicket hit by A.Beta" : "");
        ExpectWaitingForTap();
    }
}

TEST_F(QuickMatchTest, BowlingStartsAgainWithTheFirstBowlerAfterElevenOvers) {
    Load();
    manager->targetRun = 95;
    Team bowlers("Test Eleven", Team::Players{"B0 Zero", "B1 One", "B2 Two", "B3 Three", "B4 Four", "B5 Five",
                                              "B6 Six", "B7 Seven", "B8 Eight", "B9 Nine", "B10 Ten"});
    manager->bowlerTeam = &bowlers;
    // Eleven overs of singles add up to 66 runs, below the target of 95, so the match can't end
    // early. After over 11 the index is 11 % 11 = 0, which is the first bowler again.
    for (int over = 1; over <= 11; ++over) {
        for (int ball = 0; ball < 6; ++ball) Hit(1);
        EXPECT_EQ(TopRight("Row3/BowlerName"), bowlers.players[over % 11]) << "after over " << over;
    }
    EXPECT_EQ(manager->currentBowlerIndex, 0);
    EXPECT_EQ(TopRight("Row2/OversNum"), "11.0");
    // An out in the twelfth over names slot 0 again.
    Out();
    EXPECT_EQ(Row(0, "OutReason"), "Wicket hit by B.Zero");
    // The out was the first ball of the twelfth over, so five more complete it and the second
    // bowler comes on.
    for (int ball = 0; ball < 5; ++ball) Hit(1);
    EXPECT_EQ(TopRight("Row3/BowlerName"), "B1 One");
}

TEST_F(QuickMatchTest, AReportCompletesWhenTheSceneLacksALabel) {
    struct Case {
        const char* name;  // as the log names the gap
        std::function<void(Scene&, HudFixture&)> remove;
    };
    // Builds a remover from a panel and a path. It holds a pointer to member rather than the panel
    // itself, because the panel only exists once the scene is built and the remover receives that
    // scene's fixture.
    auto destroy = [](SceneObject* HudFixture::*panel, const char* path) {
        return [panel, path](Scene& scene, HudFixture& hud) { scene.Destroy((hud.*panel)->Find(path)); };
    };
    const std::vector<Case> cases{
        {"Player1/Runs_Balls",
         [](Scene& scene, HudFixture& hud) { scene.Destroy(hud.playersInTable[0]->Find("Runs_Balls")); }},
        {"TopLeftUI/Row1/TotalRun", destroy(&HudFixture::topLeftUI, "Row1/TotalRun")},
        {"TopLeftUI/Row3/PlayerName", destroy(&HudFixture::topLeftUI, "Row3/PlayerName")},
        {"TopRightUI/Row2/OversNum", destroy(&HudFixture::topRightUI, "Row2/OversNum")},
        {"Table/Footer/OverNum", destroy(&HudFixture::table, "Footer/OverNum")},
        {"ball strip label 5", [](Scene&, HudFixture& hud) { hud.balls.pop_back(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        alterHud = c.remove;
        // The app and its log are shared by all the cases, so only errors added after this point
        // belong to the current one.
        const std::size_t logged = app.engine().log().entries().size();
        Load();
        // Six scoring balls fill the strip and end the over, then an out, then the next ball.
        Hit(4);
        // The first batter gets all 4 + 5 = 9 runs, as singles don't swap the batters. Those are 9
        // runs in 6 balls, so S_R must read 150.00; counting the ball of the dismissal as a
        // seventh would give 128.57. The total of 11 stays below even the lowest target, 40, so
        // the drawn one can be left alone.
        for (int i = 0; i < 5; ++i) Hit(1);
        Out();
        Hit(2);
        ExpectWaitingForTap();
        EXPECT_EQ(StaticManager::numOfPlayedBalls, 8);
        EXPECT_EQ(TopLeft("Row1/OutPlayerNum"), "1");
        // The card keeps the numbers, so a label the scene lacks costs only its own text.
        EXPECT_EQ(Row(0, "S_R"), "150.00");
        // The out brought on the second player, so the last ball is entered in row 1.
        EXPECT_EQ(Row(1, "Runs_Balls"), "2 (1)");
        std::vector<std::string> errors;
        const auto& entries = app.engine().log().entries();
        for (std::size_t i = logged; i < entries.size(); ++i)
            if (entries[i].level == LogLevel::Error) errors.push_back(entries[i].message);
        // Most of these labels are due for writing on several balls, yet the gap must be logged
        // once per match, not once per ball.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.name), std::string::npos) << errors[0];
    }
}

TEST_F(QuickMatchTest, AMatchEndsEvenWhenTheSceneLacksItsResultCaption) {
    // Takes away the caption that a lost match shows. ExpectMatchOver would look it up and use the
    // null result, so the checks are written out below.
    alterHud = [](Scene& scene, HudFixture& hud) { scene.Destroy(hud.gameOverMenu->Find("LoseText")); };
    Load();
    for (int i = 0; i < 10; ++i) Out();
    ExpectMatchHudClosed();
    EXPECT_TRUE(hud.gameOverMenu->activeSelf());
    EXPECT_TRUE(app.engine().log().Contains("GameOverMenu/LoseText"));
    // The tap that leaves a finished match still works.
    app.Tap({960.0f, 1040.0f});
    // Two steps give the tap and the scene change it asks for time to happen before the scene's
    // name is read.
    app.Step(2);
    EXPECT_EQ(app.scene().name(), "Menu");
}

TEST_F(QuickMatchTest, ASecondMatchStartsFromNothing) {
    Load();
    manager->targetRun = 95;
    // Seven singles and an out run into the second over, so balls, runs, outs and the bowler index
    // are all above zero. Otherwise the zero checks after the second Load would prove nothing.
    for (int i = 0; i < 7; ++i) Hit(1);
    Out();
    ASSERT_EQ(StaticManager::numOfPlayedBalls, 8);
    Load();
    // The static pointer must refer to the manager of the new scene, not to the one from the first
    // match.
    EXPECT_EQ(StaticManager::quickMatchManager, manager);
    EXPECT_EQ(StaticManager::numOfPlayedBalls, 0);
    EXPECT_EQ(manager->currentBowlerIndex, 0);
    EXPECT_EQ(manager->outPlayerNum, 0);
    EXPECT_EQ(manager->totalRun, 0);
    manager->targetRun = 95;
    Hit(1);
    // One ball into the first over reads "0.1": completed overs, then balls of the current one.
    // Had the 8 old balls been kept, it would show the second over instead.
    EXPECT_EQ(TopRight("Row2/OversNum"), "0.1");
    EXPECT_EQ(Row(0, "Runs_Balls"), "1 (1)");
}

}  // namespace
