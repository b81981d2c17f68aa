// A match code replays its match: the window's second match of a launch, on a fresh seed, comes
// back whole (opponent, target, every delivery) from its code in a fresh headless run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_manager.h"
#include "core/static_manager.h"
#include "engine/backends/headless/headless_app.h"
#include "modes/match_code.h"
#include "modes/quick_match_manager.h"
#include "modes/team_db.h"
#include "sim/match_driver.h"
#include "sim/quick_match_sim.h"
#include "sim/sim_app.h"
#include "test_support.h"

namespace {

// Plays two quick matches in one launch of the headless app, then rebuilds each from its code and
// the same bot text and compares the two. PlayLoadedMatch turns a finished match into a Played
// record of strings and numbers, which outlives the app that produced it. The test passes the seed
// and side parsed from each recorded code to RunQuickMatch and expects the same code, opponent,
// target and zones, in the same order.
struct Played {
    std::string opponent, code;
    int target = 0;
    std::vector<std::string> zones;
};

// Needs the scene "Game" loaded first, since the opponent, target and code are read from the
// managers held in StaticManager. A failed PlayMatch is reported but still yields a record, so the
// caller goes on to compare it.
Played PlayLoadedMatch(engine::HeadlessApp& app, const std::string& bot) {
    std::string error;
    std::optional<Bot> b = Bot::Parse(bot, 5, error);
    MatchPlay play;
    EXPECT_TRUE(PlayMatch(app, *StaticManager::gameManager, *b, nullptr, play, error)) << error;
    Played p;
    p.opponent = StaticManager::quickMatchManager->bowlerTeam->teamName;
    p.target = StaticManager::quickMatchManager->targetRun;
    p.code = StaticManager::quickMatchManager->MatchCodeText();
    for (const SimDelivery& d : play.deliveries) p.zones.push_back(d.zone);
    return p;
}

TEST(MatchCodeSimTest, TheCodeOfALaterMatchInALaunchReplaysIt) {
    testing_support::TempDir dir;
    std::vector<Played> launch;
    {
        engine::HeadlessApp app(SimConfig(dir.path(), false, 77));
        PrepareGame(app);
        SeedMatchesFrom(77);
        for (int match = 0; match < 2; ++match) {
            StaticManager::selectedTeam = TeamDb().teams[3].teamName;
            app.LoadScene("Game");
            launch.push_back(PlayLoadedMatch(app, "aim:4,1,late"));
            app.LoadScene("Menu");
            app.Step();
        }
    }
    ASSERT_EQ(launch.size(), 2u);
    // Both matches were started with the team at index 3, so the codes have to differ in something
    // other than the side.
    EXPECT_NE(launch[0].code, launch[1].code);
    for (const Played& p : launch) {
        SCOPED_TRACE(p.code);
        std::string error;
        std::optional<MatchCode> code = MatchCode::Parse(p.code, error);
        ASSERT_TRUE(code) << error;
        EXPECT_EQ(code->side, 3);
        QuickMatchOptions o;
        o.seed = code->seed;
        // The side is an index into TeamDb's teams, so 3 gives back the team picked for the
        // launch.
        o.team = TeamDb().teams[static_cast<std::size_t>(code->side)].teamName;
        o.bot = "aim:4,1,late";
        o.dataDir = dir.path();
        std::optional<QuickMatchResult> again = RunQuickMatch(o, error);
        ASSERT_TRUE(again) << error;
        EXPECT_EQ(again->code, p.code);
        EXPECT_EQ(again->opponent, p.opponent);
        EXPECT_EQ(again->target, p.target);
        std::vector<std::string> zones;
        for (const SimDelivery& d : again->deliveries) zones.push_back(d.zone);
        EXPECT_EQ(zones, p.zones);
    }
    // The first match of a launch is the one its seed gives the headless simulator.
    std::string error;
    EXPECT_EQ(MatchCode::Parse(launch[0].code, error)->seed, 77u);
}

}  // namespace
