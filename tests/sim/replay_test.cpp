// Instant replay: every delivery of whole matches replays exactly as it was drawn, and in the real
// scene the table's REPLAY plays it, a tap skips it without starting the next ball, and a six
// replays by itself.
#include <gtest/gtest.h>

#include "camera/replay_player.h"
#include "camera/replay_recorder.h"
#include "core/ball.h"
#include "core/game_manager.h"
#include "core/static_manager.h"
#include "engine/backends/headless/headless_app.h"
#include "engine/runtime/runtime.h"
#include "platform/render.h"
#include "scenes/match_hud.h"
#include "sim/bot_batter.h"
#include "sim/quick_match_sim.h"
#include "sim/sim_app.h"
#include "test_support.h"

namespace {

TEST(ReplayTest, EveryDeliveryReplaysOnItsRecordedPath) {
    testing_support::TempDir dir;
    struct Case {
        unsigned seed;
        const char* bot;
        std::optional<float> fastScale;
    } cases[] = {{1, "random", std::nullopt}, {4, "aim:6,4,1,late,early,none", std::nullopt}, {9, "aim:2,3", 3.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        QuickMatchOptions o;
        o.seed = c.seed;
        o.bot = c.bot;
        o.fastScale = c.fastScale;
        o.dataDir = dir.path();
        o.replayCheck = true;
        std::string error;
        std::optional<QuickMatchResult> r = RunQuickMatch(o, error);
        ASSERT_TRUE(r) << error;
        EXPECT_EQ(r->replayed, static_cast<int>(r->deliveries.size()));
        EXPECT_EQ(r->replayDifferences, 0) << r->replayFault;
        // Checking the replay changes nothing of the match.
        o.replayCheck = false;
        std::optional<QuickMatchResult> plain = RunQuickMatch(o, error);
        ASSERT_TRUE(plain) << error;
        EXPECT_EQ(plain->total, r->total);
        EXPECT_EQ(plain->deliveries.size(), r->deliveries.size());
    }
}

struct ReplayScene {
    testing_support::TempDir dir;
    engine::HeadlessApp app;
    ReplayPlayer* player = nullptr;
    explicit ReplayScene(unsigned seed) : app([&] {
        engine::EngineConfig c = SimConfig(dir.path(), false, seed);
        c.drawn = true;
        return c;
    }()) {
        PrepareGame(app);
        StaticManager::selectedTeam = "Bayside Comets";
        StaticManager::nextMatchSeed = seed;
        app.LoadScene("Game");
        player = app.engine().runtime().ActiveScene().FindByName("Replay")->GetComponent<ReplayPlayer>();
    }
    // Taps for a delivery and lets it run unplayed to its result.
    void BowlUnplayed() {
        app.Tap(kNeutralTap);
        app.Step();
        ASSERT_EQ(StaticManager::isPaused, kRunning);
        ASSERT_TRUE(app.RunUntil([] { return StaticManager::isPaused != kRunning; }, 60 * 60));
    }
    // Taps for a delivery and plays it with the bot `style` to its result.
    void BowlPlayed(const char* style) {
        std::string error;
        std::optional<Bot> bot = Bot::Parse(style, 1, error);
        ASSERT_TRUE(bot) << error;
        BotBatter batter(*bot, *StaticManager::gameManager->ball);
        app.Tap(kNeutralTap);
        app.Step();
        batter.StartDelivery();
        bool pressed = false;
        ASSERT_TRUE(app.RunUntil(
            [&] {
                double moment = 0.0;
                if (!pressed && batter.WantsPress(app.engine().time().timeAsDouble(), moment))
                    pressed = BotBatter::QueuePress(app.engine(), moment);
                return StaticManager::isPaused != kRunning;
            },
            60 * 60));
    }
    bool ButtonShown() {
        engine::SceneObject* b = app.engine().runtime().ActiveScene().FindByName("ReplayButton");
        return b && b->activeInHierarchy();
    }
};

TEST(ReplayTest, TheTablesReplayPlaysAndATapSkipsItWithoutBowling) {
    ReplayScene s(2);
    s.app.Step();
    EXPECT_FALSE(s.ButtonShown());
    s.BowlUnplayed();
    s.app.Step();
    ASSERT_EQ(StaticManager::isPaused, kWaitingForTap);
    ASSERT_TRUE(s.ButtonShown());
    ASSERT_TRUE(s.app.Click(scenes::kReplayButtonPath));
    s.app.Step();
    EXPECT_TRUE(s.player->playing());
    EXPECT_EQ(StaticManager::isPaused, kPausedByPlayer);
    s.app.Step(30);
    const int shown = s.player->shownFrame();
    EXPECT_GT(shown, 0);
    // The tap ends the replay; the next delivery waits for a tap of its own.
    s.app.Tap(kNeutralTap);
    s.app.Step();
    EXPECT_FALSE(s.player->playing());
    s.app.Step(5);
    EXPECT_EQ(StaticManager::isPaused, kWaitingForTap);
    EXPECT_EQ(StaticManager::numOfPlayedBalls, 1);
}

// A run's replay shows one ball all the way, as the match did: the match ball until the fielder
// picks it up, then the one in his hand and thrown to the keeper.
TEST(ReplayTest, ARunsReplayShowsTheBallUntilThePickUpAndTheThrowAfterIt) {
    ReplayScene s(2);
    ASSERT_NO_FATAL_FAILURE(s.BowlPlayed("aim:2"));
    ASSERT_EQ(StaticManager::gameManager->results.last()->runs, 2);
    s.app.Step();
    engine::Scene& scene = s.app.engine().runtime().ActiveScene();
    const engine::MeshRenderer* matchBall = StaticManager::gameManager->ball->object().GetComponent<engine::MeshRenderer>();
    const engine::MeshRenderer* thrown = scene.FindByName("ReturnBall")->GetComponent<engine::MeshRenderer>();
    // Between deliveries the match ball is hidden: the thrown one lies in the keeper's gloves.
    const bool liveMatchBall = matchBall->enabled(), liveThrown = thrown->enabled();
    if (!s.player->playing()) ASSERT_TRUE(s.app.Click(scenes::kReplayButtonPath));
    s.app.Step();
    ASSERT_TRUE(s.player->playing());
    int none = 0, both = 0, thrownFrames = 0, matchFrames = 0;
    while (s.player->playing()) {
        none += !matchBall->enabled() && !thrown->enabled();
        both += matchBall->enabled() && thrown->enabled();
        thrownFrames += thrown->enabled();
        matchFrames += matchBall->enabled();
        s.app.Step();
    }
    EXPECT_EQ(none, 0);
    EXPECT_EQ(both, 0);
    EXPECT_GT(matchFrames, 30);
    EXPECT_GT(thrownFrames, 30);
    // Over, the picture is as the replay found it.
    s.app.Step();
    EXPECT_EQ(matchBall->enabled(), liveMatchBall);
    EXPECT_EQ(thrown->enabled(), liveThrown);
}

TEST(ReplayTest, ASixReplaysByItselfOnceUnlessTheNextBallIsAskedForAtOnce) {
    for (bool tapAtOnce : {false, true}) {
        SCOPED_TRACE(tapAtOnce);
        ReplayScene s(5);
        ASSERT_NO_FATAL_FAILURE(s.BowlPlayed("aim:6"));
        ASSERT_EQ(StaticManager::gameManager->results.last()->runs, 6);
        if (tapAtOnce) s.app.Tap(kNeutralTap);
        s.app.Step();
        EXPECT_EQ(s.player->playing(), !tapAtOnce);
        EXPECT_EQ(StaticManager::isPaused, tapAtOnce ? kRunning : kPausedByPlayer);
        if (tapAtOnce) continue;
        // Played to its end, it gives the table back, and does not start again by itself.
        ASSERT_TRUE(s.app.RunUntil([&] { return !s.player->playing(); }, 60 * 60));
        s.app.Step(10);
        EXPECT_FALSE(s.player->playing());
        EXPECT_EQ(StaticManager::isPaused, kWaitingForTap);
        EXPECT_TRUE(s.ButtonShown());
    }
}

}  // namespace
