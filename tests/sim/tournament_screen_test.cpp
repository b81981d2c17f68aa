// The menu's TOURNAMENT screen: a side's button draws and saves a bracket, PLAY starts the
// player's match as a quick match on its seed, and the menu it returns to shows the bracket with
// the result in it.
#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "core/static_manager.h"
#include "engine/backends/headless/headless_app.h"
#include "engine/runtime/runtime.h"
#include "modes/quick_match_manager.h"
#include "modes/tournament_run.h"
#include "sim/bot_batter.h"
#include "sim/match_driver.h"
#include "sim/sim_app.h"
#include "test_support.h"

namespace {

// Splits at the first slash: "Canvas/TournamentScreen/Bracket" finds "Canvas" by name in the
// active scene, then asks it for "TournamentScreen/Bracket". A path without a slash gives the root
// itself, and a root that isn't found gives null.
engine::SceneObject* Node(engine::HeadlessApp& app, const std::string& path) {
    const std::size_t slash = path.find('/');
    engine::SceneObject* root = app.engine().runtime().ActiveScene().FindByName(path.substr(0, slash));
    return root && slash != std::string::npos ? root->Find(path.substr(slash + 1)) : root;
}

TEST(TournamentScreenTest, ChooseASidePlayTheMatchAndComeBackToTheBracket) {
    // Declared before the app so that it is destroyed after it: the directory outlives the engine
    // that uses it.
    testing_support::TempDir dir;
    engine::HeadlessApp app(SimConfig(dir.path(), false));
    PrepareGame(app);
    app.LoadScene("Menu");
    app.Step();
    ASSERT_TRUE(app.Click("Canvas/TitleScreen/TournamentButton"));
    app.Step();
    ASSERT_TRUE(app.Click("Canvas/TournamentScreen/Chooser/Meadow Hawks"));
    app.Step();
    // Read back through the app's files before PLAY is tapped, so the draw must already be saved
    // by then. This copy is the baseline for the checks below.
    std::optional<TournamentRun> drawn = TournamentRun::Load(app.engine().files(), app.engine().log());
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->side, 2);
    EXPECT_TRUE(Node(app, "Canvas/TournamentScreen/Bracket")->activeInHierarchy());
    EXPECT_TRUE(Node(app, "Canvas/TournamentScreen/Bracket/PlayButton")->activeInHierarchy());

    ASSERT_TRUE(app.Click("Canvas/TournamentScreen/Bracket/PlayButton"));
    app.Step(2);
    ASSERT_EQ(app.engine().runtime().ActiveSceneName(), "Game");
    const QuickMatchManager* match = StaticManager::quickMatchManager;
    ASSERT_TRUE(match);
    EXPECT_EQ(match->currentTeam->teamName, "Meadow Hawks");
    EXPECT_EQ(*match->matchSeed, drawn->matches[4].seed);
    EXPECT_EQ(match->targetRun, drawn->matches[4].target);
    // Subtracting the start of the team array turns the pointer into an index, the form in which
    // the bracket names its sides.
    EXPECT_EQ(match->bowlerTeam - match->teamDb.teams.data(), drawn->OpponentIn(4));

    std::string error;
    std::optional<Bot> bot = Bot::Parse("perfect", 1, error);
    MatchPlay play;
    ASSERT_TRUE(PlayMatch(app, *StaticManager::gameManager, *bot, nullptr, play, error)) << error;
    // The end panel's tap goes back to the menu.
    app.Tap(kNeutralTap);
    app.Step(3);
    ASSERT_EQ(app.engine().runtime().ActiveSceneName(), "Menu");
    EXPECT_TRUE(Node(app, "Canvas/TournamentScreen/Bracket")->activeInHierarchy());
    EXPECT_EQ(StaticManager::tournamentMatch, -1);
    // Loaded afresh, because `drawn` still holds the bracket from before the match.
    std::optional<TournamentRun> after = TournamentRun::Load(app.engine().files(), app.engine().log());
    ASSERT_TRUE(after);
    EXPECT_EQ(after->matches[4].winner, 2);
    EXPECT_EQ(after->NextPlayerMatch(), 1);
    // The next opponent comes out of a match between two other sides, so that one must have been
    // decided too.
    EXPECT_GE(after->OpponentIn(1), 0);
}

}  // namespace
