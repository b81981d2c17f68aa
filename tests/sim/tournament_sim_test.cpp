// Tournaments played through headless: to the crown, to an early exit, and resumed after the
// process is killed between two matches; a damaged save is kept aside and a new draw starts.
#include "sim/tournament_sim.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <sstream>

#include "modes/match_code.h"
#include "sim/career_sim.h"
#include "test_support.h"

namespace {

TournamentResult PlayTournament(const std::string& dir, const std::string& bot, unsigned seed,
                     std::function<void(const TournamentRun&)> afterMatch = nullptr) {
    TournamentOptions o;
    o.seed = seed;
    o.bot = bot;
    o.team = "Granite";
    o.dataDir = dir;
    o.afterMatch = std::move(afterMatch);
    std::string error;
    std::optional<TournamentResult> r = RunTournament(o, error);
    EXPECT_TRUE(r) << error;
    return r ? *r : TournamentResult{};
}

// Every side of the bracket is a different one, each decided match went to one of its sides and
// its winner reached the next match.
void ExpectAWholeBracket(const TournamentRun& run) {
    ASSERT_EQ(run.matches.size(), 5u);
    std::set<int> sides;
    for (int i : {2, 3, 4})
        for (int t : run.matches[static_cast<std::size_t>(i)].teams) sides.insert(t);
    EXPECT_EQ(sides.size(), 6u);
    EXPECT_TRUE(sides.count(run.side));
    for (const TournamentMatch& m : run.matches) {
        ASSERT_EQ(m.teams.size(), 2u);
        ASSERT_GE(m.winner, 0);
        EXPECT_TRUE(m.winner == m.teams[0] || m.winner == m.teams[1]);
        if (m.next >= 0) {
            const std::vector<int>& next = run.matches[static_cast<std::size_t>(m.next)].teams;
            EXPECT_NE(std::find(next.begin(), next.end(), m.winner), next.end());
        }
    }
}

TEST(TournamentSimTest, APerfectBatterIsCrownedWithRisingTargetsAndEachCodeReplaysItsMatch) {
    testing_support::TempDir dir;
    TournamentResult r = PlayTournament(dir.path(), "perfect", 21);
    EXPECT_EQ(r.run.status, TournamentRun::Status::Crowned);
    ASSERT_EQ(r.played.size(), 3u);
    ExpectAWholeBracket(r.run);
    int lastTarget = 0;
    for (const TournamentPlayed& p : r.played) {
        const TournamentMatch& m = r.run.matches[static_cast<std::size_t>(p.match)];
        const auto [low, high] = TournamentRun::TargetsOfRound(m.round);
        EXPECT_GE(p.result.target, low);
        EXPECT_LE(p.result.target, high);
        EXPECT_GT(p.result.target, lastTarget);
        lastTarget = p.result.target;
        EXPECT_TRUE(p.result.won);
        // The code is the quick match's own.
        EXPECT_EQ(p.code, p.result.code);
    }
    EXPECT_EQ(r.run.matches[0].winner, r.run.side);
    EXPECT_EQ(ReadCareer(dir.path(), false).tournamentsWon, 1);
    EXPECT_EQ(ReadCareer(dir.path(), false).matches, 3);
}

TEST(TournamentSimTest, LosingTheFirstMatchEndsTheRunAndTheRestIsDecidedByTheBracket) {
    testing_support::TempDir dir;
    TournamentResult r = PlayTournament(dir.path(), "never", 8);
    EXPECT_EQ(r.run.status, TournamentRun::Status::Lost);
    ASSERT_EQ(r.played.size(), 1u);
    ExpectAWholeBracket(r.run);
    EXPECT_NE(r.run.matches[0].winner, r.run.side);
    EXPECT_EQ(ReadCareer(dir.path(), false).tournamentsWon, 0);
    // A run over is not resumed: the next one is a new draw.
    TournamentResult next = PlayTournament(dir.path(), "never", 9);
    EXPECT_FALSE(next.resumed);
    EXPECT_EQ(next.run.seed, 9u);
}

TEST(TournamentSimTest, ARunKilledBetweenMatchesResumesWhereItStood) {
    testing_support::TempDir whole, killed;
    const TournamentResult uninterrupted = PlayTournament(whole.path(), "perfect", 33);

    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Dies at once after the first match is saved, as a kill between matches would leave it.
        PlayTournament(killed.path(), "perfect", 33, [](const TournamentRun&) { kill(getpid(), SIGKILL); });
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    // Another seed is asked for; the saved run is taken up all the same.
    TournamentResult resumed = PlayTournament(killed.path(), "perfect", 99);
    EXPECT_TRUE(resumed.resumed);
    EXPECT_EQ(resumed.run.seed, 33u);
    ASSERT_EQ(resumed.played.size(), 2u);
    EXPECT_EQ(resumed.run.ToJson(), uninterrupted.run.ToJson());
    EXPECT_EQ(ReadCareer(killed.path(), false).matches, 3);
    EXPECT_EQ(ReadCareer(killed.path(), false).tournamentsWon, 1);
}

TEST(TournamentSimTest, ADamagedSaveIsKeptAsideAndANewTournamentStarts) {
    // A save whose player does not sit in the first seat, taken from a real one.
    TournamentRun moved = TournamentRun::Draw(5, 2);
    moved.matches[4].teams[0] = 3;
    const std::string damaged[] = {"{\"seed\": 5, \"side\"", "[]", moved.ToJson().dump(),
                                   "{\"version\": 1, \"seed\": 5, \"side\": 9}"};
    for (const std::string& bytes : damaged) {
        SCOPED_TRACE(bytes);
        testing_support::TempDir dir;
        std::ofstream(dir.path() + TournamentRun::kFileName) << bytes;
        TournamentResult r = PlayTournament(dir.path(), "never", 12);
        EXPECT_FALSE(r.resumed);
        EXPECT_EQ(r.run.seed, 12u);
        EXPECT_EQ(r.run.status, TournamentRun::Status::Lost);
        std::ifstream kept(dir.path() + TournamentRun::kFileName + ".corrupt-1");
        std::stringstream whole;
        whole << kept.rdbuf();
        EXPECT_EQ(whole.str(), bytes);
    }
}

}  // namespace
