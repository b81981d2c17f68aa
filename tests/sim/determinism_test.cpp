// The same seed gives the same match: the ball's and stumps' positions in every frame of the
// recorded matches (sim/recorded_matches.h), through the real "Game" scene.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "sim/match_fingerprint.h"
#include "sim/recorded_matches.h"
#include "test_support.h"

// Found by the test's printer beside RecordedMatch, so a failing case names its bot and seed.
void PrintTo(const RecordedMatch& m, std::ostream* os) {
    *os << m.bot << " seed " << m.seed;
    if (m.fastScale) *os << " fast " << *m.fastScale;
}

namespace {

class DeterminismTest : public testing::TestWithParam<RecordedMatch> {};

TEST_P(DeterminismTest, MatchPlaysOutExactlyAsRecorded) {
    const RecordedMatch& m = GetParam();
    testing_support::TempDir dir;
    QuickMatchOptions options;
    options.bot = m.bot;
    options.seed = m.seed;
    options.fastScale = m.fastScale;
    options.dataDir = dir.path();
    std::string error;
    QuickMatchResult result;
    std::string fingerprint = FingerprintQuickMatch(options, error, &result);
    ASSERT_FALSE(fingerprint.empty()) << error;
    EXPECT_EQ(fingerprint, m.fingerprint) << result.deliveries.size() << " deliveries, " << result.frames
                                          << " frames, " << result.total << "/" << result.wickets;
}

// The simulator leaves out what only changes the picture (dressing, the keeper's head turned to
// the ball); the window ticks it. Playing it too must not move the ball or the stumps by a bit,
// or the simulator no longer plays the window's match.
TEST(DeterminismTest, TickingWhatIsOnlyDrawnChangesNothingThatPlays) {
    for (const char* bot : {"random", "aim:1,2,3,4,6,late,early,none"}) {
        SCOPED_TRACE(bot);
        QuickMatchOptions options;
        options.bot = bot;
        options.seed = 3;
        std::string error;
        testing_support::TempDir skipped, ticked;
        options.dataDir = skipped.path();
        const std::string simulated = FingerprintQuickMatch(options, error);
        ASSERT_FALSE(simulated.empty()) << error;
        options.drawn = true;
        options.dataDir = ticked.path();
        EXPECT_EQ(FingerprintQuickMatch(options, error), simulated) << error;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Recorded, DeterminismTest, testing::ValuesIn(kRecordedMatches),
    [](const testing::TestParamInfo<RecordedMatch>& info) {
        std::string name = std::to_string(info.index) + "_seed" + std::to_string(info.param.seed);
        return name;
    });

}  // namespace
