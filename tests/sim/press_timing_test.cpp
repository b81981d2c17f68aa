// The press takes the zone the ball was in at its own moment: the same zones at every frame rate,
// the player's measured delay taken off it, and each delivery says how far off the press was
// and why an out was one.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "sim/quick_match_sim.h"
#include "test_support.h"

namespace {

std::optional<QuickMatchResult> Play(const std::string& bot, unsigned seed, double frameRate,
                                     const std::string& prefsFile = "") {
    testing_support::TempDir dir;
    if (!prefsFile.empty()) std::ofstream(dir.path() + "prefs.json") << prefsFile;
    QuickMatchOptions o;
    o.bot = bot;
    o.seed = seed;
    o.dataDir = dir.path();
    o.frameRate = frameRate;
    std::string error;
    std::optional<QuickMatchResult> r = RunQuickMatch(o, error);
    EXPECT_TRUE(r) << error;
    return r;
}

std::vector<std::string> Zones(const QuickMatchResult& r) {
    std::vector<std::string> zones;
    for (const SimDelivery& d : r.deliveries) zones.push_back(d.zone);
    return zones;
}

}  // namespace

TEST(PressTimingTest, EveryAimTakesTheSameZonesAtEveryFrameRate) {
    const std::vector<std::string> aims{"aim:1", "aim:2", "aim:3", "aim:4", "aim:6", "aim:late", "aim:early",
                                        "aim:6,4,1,late,early,none"};
    for (const std::string& aim : aims)
        for (unsigned seed : {1u, 2u}) {
            std::optional<QuickMatchResult> base = Play(aim, seed, 60.0);
            ASSERT_TRUE(base);
            for (double rate : {15.0, 30.0, 144.0}) {
                std::optional<QuickMatchResult> r = Play(aim, seed, rate);
                ASSERT_TRUE(r);
                EXPECT_EQ(Zones(*r), Zones(*base)) << aim << " seed " << seed << " at " << rate << " fps";
                EXPECT_EQ(r->total, base->total) << aim << " seed " << seed << " at " << rate << " fps";
            }
        }
}

TEST(PressTimingTest, EachDeliverySaysHowFarThePressWasAndWhyAnOutWasOne) {
    // The bot cycles 6, 4, 1, late, early, none.
    std::optional<QuickMatchResult> r = Play("aim:6,4,1,late,early,none", 3, 60.0);
    ASSERT_TRUE(r);
    ASSERT_GE(r->deliveries.size(), 6u);
    for (const SimDelivery& d : r->deliveries) {
        if (d.aim == "6") {
            // Pressed as the ball entered the window: early within it, never by more than half.
            ASSERT_TRUE(d.offsetMs) << "a press has an offset";
            EXPECT_LT(*d.offsetMs, 0.0);
            EXPECT_GT(*d.offsetMs, -80.0);
            EXPECT_EQ(d.because, "");
        } else if (d.aim == "4" || d.aim == "1") {
            ASSERT_TRUE(d.offsetMs);
            EXPECT_LT(*d.offsetMs, d.aim == "1" ? -200.0 : -30.0);
        } else if (d.aim == "late") {
            ASSERT_TRUE(d.offsetMs);
            EXPECT_GT(*d.offsetMs, 30.0);
            EXPECT_TRUE(d.because == "late" || d.because == "fast") << d.because;
        } else if (d.aim == "early") {
            EXPECT_EQ(d.because, "early");
        } else if (d.aim == "none") {
            EXPECT_FALSE(d.offsetMs);
            EXPECT_TRUE(d.because == "none" || d.because == "fast") << d.because;
        }
    }
}

TEST(PressTimingTest, TheMeasuredDelayIsTakenOffEveryPressAndClampedToItsRange) {
    // Pressed as the ball enters the "6" window, a press the calibration says came 100 ms late
    // was meant 100 ms earlier, in the window before; the offset moves by the same amount.
    struct Case {
        const char* prefs;
        const char* zone;
        double shiftMs;
    };
    const std::vector<Case> cases{
        {R"({"values":{"inputOffsetMs":{"float":100.0}},"version":1})", "Three", -100.0},
        {R"({"values":{"inputOffsetMs":{"float":-40.0}},"version":1})", "Six", 40.0},
        // Beyond the range, it counts as the most the calibration may store.
        {R"({"values":{"inputOffsetMs":{"float":900.0}},"version":1})", "Three", -150.0},
    };
    std::optional<QuickMatchResult> plain = Play("aim:6", 1, 60.0);
    ASSERT_TRUE(plain);
    for (const Case& c : cases) {
        std::optional<QuickMatchResult> r = Play("aim:6", 1, 60.0, c.prefs);
        ASSERT_TRUE(r);
        ASSERT_FALSE(r->deliveries.empty());
        EXPECT_EQ(r->deliveries[0].zone, c.zone) << c.prefs;
        ASSERT_TRUE(r->deliveries[0].offsetMs && plain->deliveries[0].offsetMs);
        EXPECT_NEAR(*r->deliveries[0].offsetMs - *plain->deliveries[0].offsetMs, c.shiftMs, 0.11) << c.prefs;
    }
}
