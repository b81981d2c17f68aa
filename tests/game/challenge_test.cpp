// The challenge catalogue, and the challenge mode judged through its two result reports on the
// real HUD tree: every edge of the judgement, the end panels and what a win stores.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/static_manager.h"
#include "engine/backends/headless/headless_app.h"
#include "hud_fixture.h"
#include "modes/challenge_db.h"
#include "modes/challenge_manager.h"
#include "modes/save_system.h"
#include "ui/menu_manager.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/time.h"
#include "test_support.h"
#include "ui/game_ui_manager.h"

using namespace engine;
using hud_fixture::HudFixture;
using hud_fixture::LabelText;

namespace {

TEST(ChallengeDbTest, HoldsTheThirtySixEntriesInTwoHalves) {
    ChallengeDb db;
    ASSERT_EQ(db.challenges.size(), 36u);
    EXPECT_EQ(db.challenges[0].targetStr, "Hit three 4 in an over.");
    EXPECT_EQ(db.challenges[4].targetStr, "Hit 21 runs in an over.");
    // One entry per ball, with 0 where any result will do: a six is wanted from the 2nd and the
    // 5th.
    EXPECT_EQ(db.challenges[15].target, (std::vector<int>{0, 6, 0, 0, 6, 0}));
    EXPECT_EQ(db.challenges[35].targetStr, "Hit 4 in 3rd and 6th ball without any out.");
    EXPECT_EQ(db.challenges[21].targetStr, "Hit more than 30 runs in an over without any out.");
    for (int i = 0; i < 36; ++i) {
        const Challenge& c = db.challenges[static_cast<std::size_t>(i)];
        SCOPED_TRACE(i);
        EXPECT_EQ(c.inBallNumber, 6);
        // 999 can't be reached in six balls, so the first half has in effect no limit on outs. In
        // the second half a single out is too many.
        EXPECT_EQ(c.allowedOut, i < 18 ? 999 : 0);
        // The mode decides the shape of `target`: NumPoint holds pairs, BallPoint one entry for
        // each of the six balls, and the other modes a single number. A new entry has to keep to
        // the shape of its mode.
        switch (c.challengeMode) {
            case Challenges::NumPoint:
                EXPECT_EQ(c.target.size() % 2, 0u);
                break;
            case Challenges::BallPoint:
                EXPECT_EQ(c.target.size(), 6u);
                break;
            default:
                EXPECT_EQ(c.target.size(), 1u);
        }
        // Entry i repeats the goal of entry i - 18 with no out allowed, so the two halves must
        // stay in the same order.
        if (i >= 18) {
            const Challenge& first = db.challenges[static_cast<std::size_t>(i - 18)];
            EXPECT_EQ(c.challengeMode, first.challengeMode);
            EXPECT_EQ(c.target, first.target);
            std::string text = first.targetStr;
            // Inserted before the closing full stop: "Hit 4 in 3rd and 6th ball." at 17 becomes
            // "Hit 4 in 3rd and 6th ball without any out." at 35.
            text.insert(text.size() - 1, " without any out");
            EXPECT_EQ(c.targetStr, text);
        }
    }
    // Equal entries, separate indexes; each builds its own target list.
    EXPECT_EQ(db.challenges[14], db.challenges[16]);
    // The same pair moved on by 18. Because equal entries exist, a challenge has to be identified
    // by its index and not by its content.
    EXPECT_EQ(db.challenges[32], db.challenges[34]);
    EXPECT_NE(&db.challenges[14].target, &db.challenges[16].target);
    ChallengeDb other;
    EXPECT_EQ(other.challenges[0], db.challenges[0]);
    // Equal content in separate buffers, so changing the target list of one catalogue can't reach
    // another.
    EXPECT_NE(other.challenges[0].target.data(), db.challenges[0].target.data());
}

class ChallengeTest : public hud_fixture::ModeSceneTest<ChallengeManager> {
protected:
    void SetUp() override { RegisterModeScene("Challenges"); }
    void Load(int index) {
        StaticManager::selectedChallengeIndex = index;
        app.LoadScene("Challenges");
        Follow();
    }
    // Plays the deliveries: runs, or 0 for an out.
    void Play(const std::vector<int>& results) {
        for (int r : results) {
            StartDelivery();
            if (r == 0)
                manager->OutPlayer();
            else
                manager->HitPlayer(r);
            Follow();
        }
    }
    std::string ResultShown() const {
        if (!hud.gameOverMenu->activeSelf()) return "none";
        bool won = hud.gameOverMenu->Find("WinText")->activeSelf();
        bool lost = hud.gameOverMenu->Find("LoseText")->activeSelf();
        return won && !lost ? "won" : lost && !won ? "lost" : "both";
    }
    std::string ProgressPath() { return SaveSystem::Path(app.engine().files()); }
};

TEST_F(ChallengeTest, SetUpShowsTheChallengeAndWaitsForTheFirstTap) {
    StaticManager::numOfPlayedBalls = 17;
    Load(8);
    EXPECT_EQ(StaticManager::challengeManager, manager);
    EXPECT_EQ(StaticManager::gameMode, kChallenge);
    EXPECT_EQ(StaticManager::numOfPlayedBalls, 0);
    EXPECT_EQ(StaticManager::isPaused, kWaitingForTap);
    EXPECT_EQ(app.engine().time().timeScale(), 0.0f);
    EXPECT_EQ(manager->currentChallenge.targetStr, "Hit two 4 and two 6 in an over.");
    EXPECT_EQ(hud.challengeTargetText->text(), "Hit two 4 and two 6 in an over.");
    // Reached without the menu, the stored progress is loaded first.
    ASSERT_NE(StaticManager::goldenIndexes, nullptr);
}

struct JudgementCase {
    const char* name;
    int index;
    std::vector<int> results;  // 0 is an out
    const char* expected;
};

TEST_F(ChallengeTest, JudgesTheGoalAfterTheLastDelivery) {
    // The rows sit on either side of each rule. For "more than 30", 6+6+6+6+4+2 = 30 loses and
    // 6+6+6+6+6+1 = 31 wins. For "21 exactly", 6+6+6+3 wins although two outs follow, and 22
    // loses. A wanted count must be met exactly, so a fourth 4 loses "three 4".
    const JudgementCase cases[] = {
        {"three 4s wanted, four 4s hit", 0, {4, 4, 4, 4, 1, 1}, "lost"},
        {"three 4s exactly", 0, {4, 4, 4, 1, 0, 2}, "won"},
        {"two 4 and two 6 with two others", 8, {4, 1, 6, 4, 2, 6}, "won"},
        {"two 4 and two 6 with a third six", 8, {4, 6, 6, 4, 6, 1}, "lost"},
        {"more than 30: exactly 30", 3, {6, 6, 6, 6, 4, 2}, "lost"},
        {"more than 30: 31", 3, {6, 6, 6, 6, 6, 1}, "won"},
        {"21 exactly: 22", 4, {6, 6, 6, 2, 1, 1}, "lost"},
        {"21 exactly: 21 with outs", 4, {6, 6, 6, 3, 0, 0}, "won"},
        {"6 in first ball, outs after", 13, {6, 0, 0, 0, 0, 0}, "won"},
        {"6 in first ball missed", 13, {4, 6, 6, 6, 6, 6}, "lost"},
        {"6 in 2nd and 5th, 5th is an out", 15, {1, 6, 1, 1, 0, 1}, "lost"},
        {"6 in 2nd and 5th", 15, {0, 6, 0, 1, 6, 2}, "won"},
        {"4 in 3rd and 6th", 17, {1, 1, 4, 1, 1, 4}, "won"},
        {"no out allowed, out on the first ball", 31, {0, 6, 6, 6, 6, 6}, "lost"},
        {"no out allowed, none fell", 31, {6, 1, 1, 1, 1, 1}, "won"},
        {"six singles without an out", 29, {1, 1, 1, 1, 1, 1}, "won"},
        {"two 2s without an out, one out", 30, {2, 2, 1, 1, 1, 0}, "lost"},
    };
    for (const JudgementCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The static state outlives a scene, so it is cleared before each row; otherwise one row's
        // result could carry over into the next.
        StaticManager::ResetToDefaults();
        Load(c.index);
        // The over is split at its last ball so that the state just before the decision can be
        // checked. Each row therefore needs six results.
        std::vector<int> firstFive(c.results.begin(), c.results.end() - 1);
        Play(firstFive);
        // Never decided before the last delivery, not even with too many outs.
        EXPECT_EQ(ResultShown(), "none");
        EXPECT_EQ(StaticManager::isPaused, kWaitingForTap);
        Play({c.results.back()});
        EXPECT_EQ(ResultShown(), c.expected);
        // CheckTarget can be asked again after the end and gives the same verdict: 1 for won, -1
        // for lost.
        EXPECT_EQ(manager->CheckTarget(), std::string(c.expected) == "won" ? 1 : -1);
        // An out is kept as a 0 in its place, so the position of each ball in the over is
        // preserved for the goals that name a ball.
        EXPECT_EQ(manager->balls, c.results);
        ExpectMatchHudClosed();
    }
}

TEST_F(ChallengeTest, AGoalThatCanNoLongerBeLostIsShownAtOnceAndTheOverIsStillPlayedOut) {
    // A goal is secured when no later ball can spoil it. A six from the first ball is safe after
    // one delivery if outs are allowed, but with none allowed an out on the sixth ball could still
    // lose it. Totals and counts that must match exactly can be overshot until the end.
    const struct {
        const char* name;
        int index;
        std::vector<int> results;  // 0 is an out
        int securedAfter;          // deliveries after which it shows; 0: never before the end
        const char* result;
    } cases[] = {
        {"6 in first ball", 13, {6, 0, 1, 0, 0, 2}, 1, "won"},
        {"6 in 2nd and 5th", 15, {0, 6, 1, 1, 6, 0}, 5, "won"},
        {"6 in first ball, but no out allowed", 31, {6, 1, 1, 1, 1, 1}, 0, "won"},
        {"more than 30 needs the sixth ball", 3, {6, 6, 6, 6, 6, 1}, 0, "won"},
        {"an exact total can be passed", 4, {6, 6, 6, 3, 0, 0}, 0, "won"},
        {"a count can be passed", 0, {4, 4, 4, 0, 0, 0}, 0, "won"},
        {"missed on the first ball", 13, {4, 6, 6, 6, 6, 6}, 0, "lost"},
    };
    const std::string hint = "Tap anywhere to face the next ball";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StaticManager::ResetToDefaults();
        Load(c.index);
        // Stops after five balls, because the sixth ends the challenge and closes the HUD that
        // these checks read.
        for (int played = 1; played < 6; ++played) {
            Play({c.results[static_cast<std::size_t>(played - 1)]});
            // Once secured it stays secured: with securedAfter = 1 the sign must show after each
            // of the five balls, with 5 only after the last of them, and with 0 after none.
            const bool secured = c.securedAfter > 0 && played >= c.securedAfter;
            EXPECT_EQ(manager->GoalSecured(), secured) << "after " << played;
            // The usual hint gives way to another text while the goal is secured, so only a
            // difference from it is checked.
            EXPECT_EQ(LabelText(hud.table, "Footer/Hint") != hint, secured) << "after " << played;
            EXPECT_EQ(hud.topLeftUI->Find("Challenge/GoalMet")->activeSelf(), secured) << "after " << played;
            EXPECT_EQ(ResultShown(), "none");
            EXPECT_EQ(StaticManager::isPaused, kWaitingForTap);
        }
        Play({c.results.back()});
        EXPECT_EQ(ResultShown(), c.result);
    }
}

TEST_F(ChallengeTest, CheckTargetLosesAtOnceWithTooManyOutsButTheChallengeGoesOn) {
    // The first entry of the half that allows no outs, so one out already breaks its limit of 0.
    Load(18);
    Play({0});
    // The verdict is lost with five balls to go, yet the end panel stays closed: CheckTarget only
    // answers, and the end of the over decides when the result is shown.
    EXPECT_EQ(manager->CheckTarget(), -1);
    EXPECT_EQ(ResultShown(), "none");
    EXPECT_EQ(StaticManager::isPaused, kWaitingForTap);
    EXPECT_TRUE(hud.table->activeSelf());
    Play({4});
    EXPECT_EQ(ResultShown(), "none");
}

TEST_F(ChallengeTest, TheBoardShowsRunsOutsAndTheStripButNotTheLastDelivery) {
    Load(3);
    auto overs = [&] { return LabelText(hud.topRightUI, "Row2/OversNum"); };
    Play({4});
    EXPECT_EQ(hud.balls[0]->text(), "4");
    EXPECT_EQ(hud.runsPointText->text(), "4");
    EXPECT_EQ(overs(), "0.1");
    Play({0});
    // An out marks its slot "W" and leaves the runs as they were; the over count moves on.
    EXPECT_EQ(hud.balls[1]->text(), "W");
    EXPECT_EQ(hud.balls[2]->text(), hud_fixture::kStripStart);
    EXPECT_EQ(hud.runsPointText->text(), "4");
    EXPECT_EQ(hud.outNumText->text(), "1");
    EXPECT_EQ(overs(), "0.2");
    EXPECT_EQ(LabelText(hud.table, "Footer/OverNum"), "0.2");
    Play({6, 6, 2});
    EXPECT_EQ(hud.balls[4]->text(), "2");
    EXPECT_EQ(hud.runsPointText->text(), "18");
    EXPECT_EQ(overs(), "0.5");
    Play({6});
    EXPECT_EQ(hud.balls[5]->text(), hud_fixture::kStripStart);
    EXPECT_EQ(manager->totalRun, 24);
    EXPECT_EQ(ResultShown(), "lost");
    // The end panel says what the over was for.
    app.Step();
    EXPECT_EQ(LabelText(hud.gameOverMenu, "ChaseText"), "Hit more than 30 runs in an over.");
}

// Read back as a later run of the game would.
std::vector<int> StoredIndexes(const Files& files) {
    // A log of its own with echo off, so that messages from this extra load don't mix with the
    // app's log, whose errors one of the tests counts.
    Log log;
    log.SetEcho(false);
    // Loading replaces the static list, so the live one is set aside and put back afterwards.
    // Without this, reading the file would overwrite the wins the running test still holds in
    // memory.
    std::unique_ptr<GoldenIndexList> kept = std::move(StaticManager::goldenIndexes);
    SaveSystem::LoadChallengeIndex(files, log);
    // Copied before the live list returns, because the move assignment below frees the loaded one.
    std::vector<int> stored = StaticManager::goldenIndexes->items();
    StaticManager::goldenIndexes = std::move(kept);
    return stored;
}

TEST_F(ChallengeTest, AWinIsStoredInTheNextFrameBeforeAnyTapAndRepeatedWinsStoreTheIndexAgain) {
    // The second round wins the same challenge again: the list gains a second 11 and isn't reduced
    // to distinct indexes.
    for (int round = 1; round <= 2; ++round) {
        Load(11);
        Play({1, 1, 1, 1, 1, 1});
        ASSERT_EQ(ResultShown(), "won");
        // The win is in memory at once. Only the write to disk comes later.
        ASSERT_EQ(StaticManager::goldenIndexes->Count(), round);
        // Not in the frame that shows the result, which still moves the ball: a save there could
        // stall it. The next frame begins with time stopped, before the player can tap, and hands
        // it to the background writer.
        ASSERT_TRUE(app.engine().files().WaitForSaves(Files::kSaveWaitSeconds));
        // The writer is idle by now, so an absent index means that no save was handed over, not
        // that one is still under way. Round brackets give (count, value): nothing in round one
        // and a single 11 in round two.
        EXPECT_EQ(StoredIndexes(app.engine().files()), std::vector<int>(static_cast<std::size_t>(round - 1), 11));
        app.Step();
        ASSERT_TRUE(app.engine().files().WaitForSaves(Files::kSaveWaitSeconds));
        EXPECT_EQ(StoredIndexes(app.engine().files()), std::vector<int>(static_cast<std::size_t>(round), 11));
    }
}

// A win stored in the next frame (once the writer is done with it), at a scene change or at the
// game's exit is on the disk before any later moment: a process killed right after each still
// has it.
TEST_F(ChallengeTest, AWinSurvivesAKillRightAfterTheNextFrameASceneChangeOrTheExit) {
    // Three separate ways for a win to reach the disk. In the first the save runs in the
    // background and has to be waited for; the other two must have written it by the time the call
    // returns.
    const struct {
        const char* name;
        std::function<void(HeadlessApp&)> then;
    } cases[] = {
        {"the next frame",
         [](HeadlessApp& a) {
             a.Step();
             a.engine().files().WaitForSaves(Files::kSaveWaitSeconds);
         }},
        {"a scene change", [](HeadlessApp& a) { a.LoadScene("Menu"); }},
        {"the game's exit", [](HeadlessApp& a) { a.engine().Shutdown(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts without a file, so a 13 found later can't come from the row before.
        std::filesystem::remove(ProgressPath());
        // The win is played in a child process, so the kill spares the test itself. The child
        // works on a copy of memory, which leaves the parent's app and static state as they were
        // for the next row.
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // An empty list, so that the file must hold exactly one 13.
            StaticManager::goldenIndexes = std::make_unique<GoldenIndexList>();
            Load(13);
            Play({6, 1, 1, 1, 1, 1});
            c.then(app);
            // SIGKILL can't be caught: no destructor or exit handler runs that could still write
            // the file. What the parent finds was stored before this line.
            raise(SIGKILL);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Confirms that the child was ended by a signal and didn't leave by an ordinary exit,
        // which might have run further code.
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(StoredIndexes(app.engine().files()), std::vector<int>{13});
    }
}

TEST_F(ChallengeTest, AFailedSaveIsLoggedAndTheWinStillEndsAndIsStoredOnceTheFaultPasses) {
    // A directory where the file should be: the save cannot replace it.
    std::filesystem::create_directory(ProgressPath());
    std::filesystem::create_directory(ProgressPath() + "/keep");
    StaticManager::goldenIndexes = std::make_unique<GoldenIndexList>();
    Load(13);
    Play({6, 1, 1, 1, 1, 1});
    EXPECT_EQ(ResultShown(), "won");
    EXPECT_EQ(StaticManager::isPaused, kMatchOver);
    EXPECT_EQ(app.engine().time().timeScale(), 0.0f);
    EXPECT_EQ(StaticManager::goldenIndexes->items(), std::vector<int>{13});
    // The next frame hands the save over, and the one after learns how it went.
    auto frameAndWrite = [&] {
        app.Step();
        ASSERT_TRUE(app.engine().files().WaitForSaves(Files::kSaveWaitSeconds));
    };
    for (int i = 0; i < 4; ++i) frameAndWrite();
    int errors = 0;
    for (const LogEntry& e : app.engine().log().entries()) errors += e.level == LogLevel::Error;
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(app.engine().log().Contains("could not save " + ProgressPath()));
    EXPECT_TRUE(app.engine().files().SaveFailing()) << "the window's not-saved notice is up";
    // Back to the menu, which loads the list from disk: the unsaved win stays in memory.
    app.RegisterScene("Menu", [](Scene& scene) { scene.CreateObject("Challenges")->AddComponent<MenuManager>(); });
    app.LoadScene("Menu");
    frameAndWrite();
    EXPECT_EQ(StaticManager::goldenIndexes->items(), std::vector<int>{13});
    // The fault passes: the menu stores the win at its next frames, with no new one needed.
    std::filesystem::remove_all(ProgressPath());
    frameAndWrite();
    frameAndWrite();
    EXPECT_EQ(StoredIndexes(app.engine().files()), std::vector<int>{13});
    EXPECT_TRUE(app.engine().log().Contains("saved " + ProgressPath() + " after all"));
    EXPECT_FALSE(app.engine().files().SaveFailing());
}

TEST_F(ChallengeTest, AnIndexOutsideTheCatalogueIsNeverPlayedOrStored) {
    // One past the last valid index, 35.
    Load(36);
    // The static index itself is put back to 0, not just the challenge on show, so a win here
    // would be stored under the challenge really played.
    EXPECT_EQ(StaticManager::selectedChallengeIndex, 0);
    EXPECT_EQ(manager->currentChallenge.targetStr, "Hit three 4 in an over.");
    EXPECT_TRUE(app.engine().log().Contains("no challenge 36"));
}

}  // namespace
