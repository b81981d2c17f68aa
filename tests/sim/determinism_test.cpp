// The same seed gives the same match: the ball's and stumps' positions in every frame of a few
// recorded matches, through the real "Game" scene. A change that moves anything by a single bit
// fails here; one that does so on purpose records the new value and says why in its commit.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "sim/match_fingerprint.h"
#include "test_support.h"

namespace {

struct RecordedMatch {
    const char* bot;
    unsigned seed;
    std::optional<float> fastScale;
    const char* fingerprint;
};

void PrintTo(const RecordedMatch& m, std::ostream* os) {
    *os << m.bot << " seed " << m.seed;
    if (m.fastScale) *os << " fast " << *m.fastScale;
}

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
    Recorded, DeterminismTest,
    testing::Values(RecordedMatch{"random", 1, std::nullopt, "0605debe77dab721"},
                    RecordedMatch{"random", 2, 2.0f, "d1d8cf8e6ac61798"},
                    RecordedMatch{"random", 5, std::nullopt, "195ef9db86d87c9c"},
                    RecordedMatch{"perfect", 1, std::nullopt, "208f23282821d1aa"},
                    RecordedMatch{"never", 2, std::nullopt, "c3a6ddff7c0d2b0b"},
                    RecordedMatch{"aim:1,2,3,4,6,late,early,none", 3, std::nullopt, "38a10095dcfbd62e"},
                    RecordedMatch{"aim:late,6", 4, 2.0f, "f99dbb5a90cb8e11"}),
    [](const testing::TestParamInfo<RecordedMatch>& info) {
        std::string name = std::to_string(info.index) + "_seed" + std::to_string(info.param.seed);
        return name;
    });

}  // namespace
