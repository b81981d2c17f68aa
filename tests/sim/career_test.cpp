// The career record follows the matches the simulator plays, as the game's scenes keep it: its
// totals are the sums of the matches' own results, and a damaged record is kept aside.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "sim/career_sim.h"
#include "sim/challenge_sim.h"
#include "sim/quick_match_sim.h"
#include "test_support.h"

namespace {

// Each match is played into a data directory and then judged twice: once from the result the
// simulator returns, and once from the career record read back from that directory. Matches given
// the same directory add up in one record, which the totals test relies on, while the
// damaged-record test takes a new directory for each case. The chart test plays nothing and fills
// a record by hand.
QuickMatchResult Play(const std::string& bot, unsigned seed, const std::string& dir) {
    QuickMatchOptions o;
    o.bot = bot;
    o.seed = seed;
    o.dataDir = dir;
    std::string error;
    std::optional<QuickMatchResult> r = RunQuickMatch(o, error);
    EXPECT_TRUE(r) << error;
    return r ? *r : QuickMatchResult{};
}

// A file that can't be opened gives an empty text, so a missing copy fails the comparison instead
// of stopping the run.
std::string ReadWhole(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(CareerTest, TotalsAreTheSumsOfTheMatchesPlayed) {
    testing_support::TempDir dir;
    CareerRecord sums;
    const std::pair<const char*, unsigned> matches[] = {
        {"perfect", 1}, {"never", 2}, {"aim:4,6,1,late", 3}, {"random", 4}, {"aim:2,3,early", 5}};
    for (const auto& [bot, seed] : matches) {
        QuickMatchResult r = Play(bot, seed, dir.path());
        CareerInnings innings;
        int fours = 0, sixes = 0;
        for (const SimDelivery& d : r.deliveries) {
            // A delivery without a press has no offset: it adds nothing to the timing but still
            // counts as a ball faced.
            if (d.offsetMs) sums.AddPress(*d.offsetMs);
            innings.runs += d.runs;
            ++innings.balls;
            fours += d.runs == 4;
            sixes += d.runs == 6;
        }
        innings.won = r.won;
        EXPECT_EQ(innings.runs, r.total);
        sums.AddInnings(innings, fours, sixes);
    }
    const CareerRecord career = ReadCareer(dir.path(), false);
    EXPECT_EQ(career.matches, 5);
    EXPECT_EQ(career.wins, sums.wins);
    // With at least one win and one loss among the five, the win count can't match merely by
    // counting all of the matches or none.
    EXPECT_GT(career.wins, 0);
    EXPECT_LT(career.wins, 5);
    EXPECT_EQ(career.runs, sums.runs);
    EXPECT_EQ(career.ballsFaced, sums.ballsFaced);
    EXPECT_EQ(career.fours, sums.fours);
    EXPECT_EQ(career.sixes, sums.sixes);
    EXPECT_EQ(career.highestScore, sums.highestScore);
    ASSERT_EQ(career.lastInnings.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(career.lastInnings[i].runs, sums.lastInnings[i].runs);
        EXPECT_EQ(career.lastInnings[i].won, sums.lastInnings[i].won);
    }
    EXPECT_NEAR(career.StrikeRate(), 100.0 * sums.runs / sums.ballsFaced, 1e-9);
    // The timing figures follow the presses of those matches (at most the last 100).
    EXPECT_EQ(career.pressOffsets.size(), sums.pressOffsets.size());
    EXPECT_GT(career.pressOffsets.size(), 50u);
    // Both means are optional and must hold a value before they are dereferenced below.
    ASSERT_TRUE(career.MeanOffset() && sums.MeanOffset());
    EXPECT_NEAR(*career.MeanOffset(), *sums.MeanOffset(), 1e-9);
    EXPECT_NEAR(*career.OffsetSpread(), *sums.OffsetSpread(), 1e-9);
    EXPECT_GT(*career.OffsetSpread(), 0.0);

    // A won challenge counts, and stars count the challenges completed, not the wins.
    for (int times = 0; times < 2; ++times) {
        // The same challenge is won in both rounds, so the wins reach 2 while the stars stay at 1.
        ChallengeOptions c;
        c.index = 2;
        c.bot = "aim:4";
        c.dataDir = dir.path();
        std::string error;
        std::optional<ChallengeResult> won = RunChallenge(c, error);
        ASSERT_TRUE(won && won->won) << error;
    }
    const CareerRecord after = ReadCareer(dir.path(), false);
    EXPECT_EQ(after.challengesWon, 2);
    EXPECT_EQ(after.stars, 1);
    // The two challenges share the directory but leave the count of matches alone.
    EXPECT_EQ(after.matches, 5);
}

TEST(CareerTest, TheChartKeepsTheLastTwentyInnings) {
    CareerRecord r;
    // Innings i scores i runs, so the runs show which ones were dropped: of 1 to 25, the last
    // twenty are 6 to 25.
    for (int i = 1; i <= 25; ++i) r.AddInnings({i, i, i % 2 == 0}, 0, 0);
    // Presses 30 to 129 alternate between -30 and 10, fifty of each. Their mean is -10 and each
    // lies 20 from it, so the spread is 20; a single 1000 left among them would shift both.
    for (int i = 0; i < 130; ++i) r.AddPress(i < 30 ? 1000.0 : (i % 2 ? 10.0 : -30.0));
    ASSERT_EQ(r.lastInnings.size(), CareerRecord::kChartInnings);
    EXPECT_EQ(r.lastInnings.front().runs, 6);
    EXPECT_EQ(r.lastInnings.back().runs, 25);
    std::optional<CareerRecord> back = CareerRecord::FromJson(r.ToJson());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->runs, r.runs);
    EXPECT_EQ(back->lastInnings.size(), CareerRecord::kChartInnings);
    // The timing keeps the last 100 presses: the 30 wild ones are gone.
    ASSERT_EQ(back->pressOffsets.size(), CareerRecord::kTimedPresses);
    EXPECT_NEAR(*back->MeanOffset(), -10.0, 1e-9);
    EXPECT_NEAR(*back->OffsetSpread(), 20.0, 1e-9);
}

TEST(CareerTest, ADamagedRecordIsKeptAsideAndANewOneStarts) {
    // In turn: an object cut short, valid JSON that is not an object, a negative count, and plain
    // text.
    const char* damaged[] = {"{\"matches\": 3", "[1, 2]", "{\"matches\": -1}", "not json at all"};
    for (const char* bytes : damaged) {
        SCOPED_TRACE(bytes);
        testing_support::TempDir dir;
        {
            // The unnamed stream closes at the end of this statement, so the bytes are on disk
            // before the match starts.
            std::ofstream(dir.path() + "career.json") << bytes;
        }
        QuickMatchResult r = Play("perfect", 1, dir.path());
        // The damaged bytes are kept whole beside it.
        EXPECT_EQ(ReadWhole(dir.path() + "career.json.corrupt-1"), bytes);
        const CareerRecord career = ReadCareer(dir.path(), false);
        // The count starts again from this match; the 3 in the first damaged text is not carried
        // over.
        EXPECT_EQ(career.matches, 1);
        EXPECT_EQ(career.runs, r.total);
    }
}

}  // namespace
