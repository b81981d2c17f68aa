// The end panel's ways on, pressed in the real scenes: PLAY AGAIN plays the same match again (a
// quick match on its own code: the same opponent and target; a challenge by its index), NEXT
// CHALLENGE follows a won challenge that has a next one, and neither spends a ball.
#include <gtest/gtest.h>

#include <string>

#include "core/static_manager.h"
#include "engine/backends/headless/headless_app.h"
#include "modes/challenge_db.h"
#include "modes/challenge_manager.h"
#include "modes/match_stops.h"
#include "modes/quick_match_manager.h"
#include "modes/team_db.h"
#include "platform/prefs.h"
#include "scenes/match_hud.h"
#include "scenes/scenes.h"
#include "sim/sim_app.h"
#include "test_support.h"

using namespace engine;

namespace {

// Drives the real game scenes headlessly to check which buttons the end panel offers after a match
// and where each one leads. A test sets the choices in StaticManager, loads a scene and steps it
// so that its manager exists. End then forces a verdict, Shown reads the panel, and Press follows
// a button into the scene it loads. StaticManager carries the selection from one scene to the
// next, so choices must be set before the load.
class EndPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        PrepareGame(app);
        StaticManager::selectedTeam = TeamDb().teams[2].teamName;
        app.context().prefs->SetInt("BallCount", 6);
    }
    // Takes the quick match's scorecard if that manager exists, otherwise the challenge's, so one
    // of the two scenes must already be running. The verdict is imposed directly, without a ball
    // being played.
    void End(Scorecard::Verdict verdict) {
        Scorecard& card = StaticManager::quickMatchManager ? StaticManager::quickMatchManager->scorecard
                                                           : StaticManager::challengeManager->scorecard;
        match_stops::EndMatch(*app.context().time, card, verdict);
        app.Step(2);
        ASSERT_EQ(StaticManager::isPaused, kMatchOver);
    }
    // A path that finds nothing counts as not shown, the same as an object that is inactive or
    // lies under an inactive parent.
    bool Shown(const char* path) {
        SceneObject* o = app.scene().FindPath(path);
        return o && o->activeInHierarchy();
    }
    // Presses a control and lets the scene it loads start.
    void Press(const char* path) {
        ASSERT_TRUE(app.Click(path)) << path;
        app.Step(2);
    }
    std::string Active() { return app.context().scenes->ActiveSceneName(); }

    testing_support::TempDir dir;
    // Declared after dir because its config uses the directory's path; it is also destroyed first,
    // while the directory still exists.
    HeadlessApp app{testing_support::QuietConfig(dir.path(), 5)};
};

TEST_F(EndPanelTest, PlayAgainReplaysTheQuickMatchOnItsCode) {
    StaticManager::nextMatchSeed = 4242u;
    app.LoadScene(scenes::kGameScene);
    app.Step();
    const QuickMatchManager* first = StaticManager::quickMatchManager;
    ASSERT_NE(first, nullptr);
    // Copied by value, so the later comparisons do not depend on the first manager once the scene
    // has been loaded again.
    const std::string opponent = first->bowlerTeam->teamName, code = first->MatchCodeText();
    const int target = first->targetRun;
    // The second pass ends the replayed match, so a replay of a replay is still held to the first
    // match's values.
    for (auto verdict : {Scorecard::Verdict::Lost, Scorecard::Verdict::Won}) {
        End(verdict);
        EXPECT_TRUE(Shown(scenes::kPlayAgainButtonPath));
        EXPECT_FALSE(Shown(scenes::kNextChallengeButtonPath));
        Press(scenes::kPlayAgainButtonPath);
        EXPECT_EQ(Active(), scenes::kGameScene);
        const QuickMatchManager* again = StaticManager::quickMatchManager;
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(StaticManager::isPaused, kWaitingForTap);
        EXPECT_EQ(again->currentTeam->teamName, TeamDb().teams[2].teamName);
        EXPECT_EQ(again->bowlerTeam->teamName, opponent);
        EXPECT_EQ(again->targetRun, target);
        EXPECT_EQ(again->MatchCodeText(), code);
    }
    EXPECT_EQ(app.context().prefs->GetInt("BallCount", 0), 6);
}

TEST_F(EndPanelTest, ATournamentMatchOffersOnlyTheWayBack) {
    StaticManager::tournamentMatch = 0;
    app.LoadScene(scenes::kGameScene);
    app.Step();
    End(Scorecard::Verdict::Won);
    EXPECT_FALSE(Shown(scenes::kPlayAgainButtonPath));
    EXPECT_TRUE(Shown(scenes::kGameOverQuitButtonPath));
}

TEST_F(EndPanelTest, AChallengeIsPlayedAgainAndAWonOneLeadsToTheNext) {
    struct Case {
        int index;
        Scorecard::Verdict verdict;
        bool next;
    };
    // Challenge 4 leads on to 5 only when won; the last index has nothing after it even when won.
    const Case cases[] = {{4, Scorecard::Verdict::Won, true},
                          {4, Scorecard::Verdict::Lost, false},
                          {ChallengeDb::kCount - 1, Scorecard::Verdict::Won, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("challenge " + std::to_string(c.index) + (c.next ? " won" : " lost or last"));
        for (const char* button : {scenes::kPlayAgainButtonPath, scenes::kNextChallengeButtonPath}) {
            // Compares addresses, not text, which works because the list holds this same pointer.
            const bool again = button == scenes::kPlayAgainButtonPath;
            if (!again && !c.next) continue;
            // Set again on each pass, since NEXT CHALLENGE moves the selection on from 4 to 5.
            StaticManager::selectedChallengeIndex = c.index;
            app.LoadScene(scenes::kChallengesScene);
            app.Step();
            End(c.verdict);
            EXPECT_TRUE(Shown(scenes::kPlayAgainButtonPath));
            EXPECT_TRUE(Shown(scenes::kGameOverQuitButtonPath));
            EXPECT_EQ(Shown(scenes::kNextChallengeButtonPath), c.next);
            Press(button);
            EXPECT_EQ(Active(), scenes::kChallengesScene);
            ASSERT_NE(StaticManager::challengeManager, nullptr);
            EXPECT_EQ(StaticManager::selectedChallengeIndex, again ? c.index : c.index + 1);
            EXPECT_EQ(StaticManager::isPaused, kWaitingForTap);
            EXPECT_EQ(StaticManager::numOfPlayedBalls, 0);
        }
    }
    EXPECT_EQ(app.context().prefs->GetInt("BallCount", 0), 6);
}

// The row of buttons stays centred on the panel whichever of them it holds.
TEST_F(EndPanelTest, TheOfferedButtonsStandCentredSideBySide) {
    for (auto verdict : {Scorecard::Verdict::Won, Scorecard::Verdict::Lost}) {
        StaticManager::selectedChallengeIndex = 4;
        app.LoadScene(scenes::kChallengesScene);
        app.Step();
        End(verdict);
        const Rect panel = app.scene().FindPath("Canvas/GameOverMenu")->GetComponent<RectTransform>()->ScreenRect();
        // Starting values beyond any screen position, so the first shown button passes the order
        // check and sets both edges.
        float left = 1e9f, right = -1e9f, lastRight = -1e9f;
        for (const char* path :
             {scenes::kGameOverQuitButtonPath, scenes::kPlayAgainButtonPath, scenes::kNextChallengeButtonPath}) {
            if (!Shown(path)) continue;
            const Rect r = app.scene().FindPath(path)->GetComponent<RectTransform>()->ScreenRect();
            // The paths are listed in their expected order from left to right, and each button
            // must start past the previous one's right edge.
            EXPECT_GT(r.x, lastRight) << path;
            lastRight = r.x + r.width;
            left = std::min(left, r.x);
            right = std::max(right, r.x + r.width);
        }
        // The margins on both sides must agree: a panel from 100 to 500 with buttons from 150 to
        // 450 leaves 50 and 50.
        EXPECT_NEAR(left - panel.x, panel.x + panel.width - right, 0.5f);
    }
}

}  // namespace
