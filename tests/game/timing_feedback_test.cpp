// The readout a player reads after each delivery, and when the timing help shows.
#include "ui/timing_feedback.h"

#include <gtest/gtest.h>

#include "engine/backends/headless/headless_app.h"
#include "platform/prefs.h"
#include "test_support.h"

// Checks the text made from a delivery's zone, timing offset and miss reason, then the rule that
// turns the timing help on, using the preferences of a headless app. A negative offset reads as
// early and a positive one as late.
TEST(TimingFeedbackTest, TheReadoutSaysTheRunsAndHowFarOffOrWhyItWasOut) {
    struct Case {
        Point zone;
        std::optional<double> offsetMs;
        std::optional<MissReason> reason;
        const char* text;
    };
    // Offsets are shown in whole milliseconds, so -84.4 gives 84. Scoring rows lead with the runs,
    // while misses leave them out and, without an offset, show just the reason.
    const std::vector<Case> cases{
        {Point::Six, -84.4, std::nullopt, "6  EARLY 84 ms"},
        {Point::Six, 9.0, std::nullopt, "6  PERFECT"},
        {Point::Six, -15.0, std::nullopt, "6  PERFECT"},
        {Point::Four, -120.0, std::nullopt, "4  EARLY 120 ms"},
        {Point::Zero, 70.0, MissReason::Late, "LATE 70 ms"},
        {Point::Zero, -400.0, MissReason::Early, "EARLY 400 ms"},
        {Point::Zero, std::nullopt, MissReason::NoStroke, "NO STROKE"},
        {Point::Zero, std::nullopt, MissReason::FastBall, "BOWLED BY A FAST BALL"},
    };
    for (const Case& c : cases) EXPECT_EQ(TimingFeedback::ReadoutText(c.zone, c.offsetMs, c.reason), c.text);
    EXPECT_EQ(TimingFeedback::OffsetText(22.4), "LATE 22 ms");
}

TEST(TimingFeedbackTest, HelpIsOnForTheFirstThreeMatchesThenAsThePlayerChose) {
    testing_support::TempDir dir;
    engine::HeadlessApp app{testing_support::QuietConfig(dir.path(), 1)};
    engine::Prefs& prefs = *app.context().prefs;
    // Asking without a match to count (the settings screen) counts nothing.
    EXPECT_TRUE(TimingFeedback::HelpOn(prefs, false));
    // Each call that counts a match uses up one of the default ones, so the next call finds the
    // help off.
    for (int match = 0; match < TimingFeedback::kDefaultHelpMatches; ++match)
        EXPECT_TRUE(TimingFeedback::HelpOn(prefs, true)) << match;
    EXPECT_FALSE(TimingFeedback::HelpOn(prefs, true));
    // A stored choice outranks the count: 1 brings the help back after the default matches are
    // spent.
    prefs.SetInt(TimingFeedback::kHelpKey, 1);
    EXPECT_TRUE(TimingFeedback::HelpOn(prefs, true));
    prefs.SetInt(TimingFeedback::kHelpKey, 0);
    EXPECT_FALSE(TimingFeedback::HelpOn(prefs, true));
}
