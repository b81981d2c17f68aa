// The tournament bracket: its shape in both modes, the seeded sides, and picking a winner.
#include "modes/tournament.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "platform/random.h"

namespace {

// Finds a side by address rather than by name, because the matches point into the tournament's own
// db.teams. A null pointer or a side from another TeamDb gives -1, which the seeding test rejects
// with its lower bound of 0.
int RosterPosition(const Tournament& t, const Team* team) {
    for (std::size_t i = 0; i < t.db.teams.size(); ++i)
        if (&t.db.teams[i] == team) return static_cast<int>(i);
    return -1;
}

TEST(TournamentTest, BracketsOfBothShapesSeedDifferentSidesFromTheFirstSix) {
    // The shapes differ in where match 4 leads and in how many sides are seeded: 2+2+2 makes six
    // in the first, 1+2+2 makes five in the second.
    struct Shape {
        TournamentMode mode;
        int nextOfMatch4;
        std::vector<std::size_t> teamsPerMatch;
    } shapes[] = {
        {TournamentMode::FiveAndSixInSameMatch, 1, {0, 0, 2, 2, 2}},
        {TournamentMode::FiveAndSixInDifferentMatch, 2, {0, 0, 1, 2, 2}},
    };
    for (const Shape& shape : shapes) {
        // Gathered over all 200 seeds, unlike the per-bracket set below. The second shape leaves
        // one of the six sides out of each bracket, so only many draws together can show that none
        // is excluded for good.
        std::set<int> seen;
        for (std::uint64_t seed = 1; seed <= 200; ++seed) {
            engine::Random random(seed);
            Tournament t(shape.mode, random);
            SCOPED_TRACE(seed);
            ASSERT_EQ(t.matches.size(), 5u);
            EXPECT_EQ(t.matches[0]->nextMatch, nullptr);
            EXPECT_EQ(t.matches[1]->nextMatch, t.matches[0].get());
            EXPECT_EQ(t.matches[2]->nextMatch, t.matches[0].get());
            EXPECT_EQ(t.matches[3]->nextMatch, t.matches[1].get());
            EXPECT_EQ(t.matches[4]->nextMatch, t.matches[static_cast<std::size_t>(shape.nextOfMatch4)].get());
            std::set<int> drawn;
            std::size_t total = 0;
            for (std::size_t m = 0; m < 5; ++m) {
                const Match& match = *t.matches[m];
                EXPECT_EQ(match.teams.size(), shape.teamsPerMatch[m]);
                EXPECT_EQ(match.winner, nullptr);
                EXPECT_EQ(match.Index, 0);
                for (const Team* team : match.teams) {
                    int position = RosterPosition(t, team);
                    EXPECT_GE(position, 0) << "seeded from the tournament's own roster";
                    EXPECT_LT(position, 6);
                    drawn.insert(position);
                    seen.insert(position);
                    ++total;
                }
            }
            // The set drops repeats while total counts every slot, so five slots with one side
            // drawn twice would give 4 against 5.
            EXPECT_EQ(drawn.size(), total) << "every seeded side is a different one";
        }
        EXPECT_EQ(seen.size(), 6u) << "each of the first six sides takes part in some bracket";
    }
}

TEST(TournamentTest, TheDrawOrderFillsTheFirstMatchFirst) {
    // The draw as the bracket makes it, replayed on the same seed.
    engine::Random replay(5);
    std::vector<int> order;
    while (order.size() < 6) {
        int p = replay.Range(0, 6);
        // A repeat is thrown away but has still used up a draw: 4, 4, 1 gives the order 4, 1. The
        // replay matches the bracket only while both draw and reject in the same way.
        if (std::find(order.begin(), order.end(), p) == order.end()) order.push_back(p);
    }
    engine::Random random(5);
    Tournament t(TournamentMode::FiveAndSixInSameMatch, random);
    // Pairs of draws fill the matches from the highest index down: the first two go to match 4,
    // the next two to match 3, the last two to match 2.
    EXPECT_EQ(RosterPosition(t, t.matches[4]->teams[0]), order[0]);
    EXPECT_EQ(RosterPosition(t, t.matches[4]->teams[1]), order[1]);
    EXPECT_EQ(RosterPosition(t, t.matches[3]->teams[0]), order[2]);
    EXPECT_EQ(RosterPosition(t, t.matches[3]->teams[1]), order[3]);
    EXPECT_EQ(RosterPosition(t, t.matches[2]->teams[0]), order[4]);
    EXPECT_EQ(RosterPosition(t, t.matches[2]->teams[1]), order[5]);
}

TEST(TournamentTest, AnUnknownModeKeepsFourEmptyMatches) {
    engine::Random random(3);
    // The value 7 matches neither of the modes used above, so this covers construction with no
    // bracket shape chosen.
    Tournament t(static_cast<TournamentMode>(7), random);
    ASSERT_EQ(t.matches.size(), 4u);
    for (auto& m : t.matches) EXPECT_TRUE(m->teams.empty());
}

TEST(TournamentTest, ChooseWinnerPicksOneOfTheFirstTwoWithEqualChance) {
    engine::Random seeding(9);
    Tournament t(TournamentMode::FiveAndSixInDifferentMatch, seeding);
    Match& opener = *t.matches[4];
    engine::Random random(11);
    int firstWins = 0;
    for (int i = 0; i < 2000; ++i) {
        // The same match is decided again and again: each call picks afresh and overwrites winner,
        // while the two sides stay in place.
        const Team* w = opener.ChooseWinner(random);
        ASSERT_TRUE(w == opener.teams[0] || w == opener.teams[1]);
        EXPECT_EQ(opener.winner, w);
        if (w == opener.teams[0]) ++firstWins;
    }
    // For a fair pick the standard deviation over 2000 tries is about 22, so the band from 850 to
    // 1150 is more than six deviations wide on each side.
    EXPECT_NEAR(firstWins, 1000, 150);
    // Match 2 holds a single side in this shape, the final none yet.
    EXPECT_EQ(t.matches[2]->ChooseWinner(random), t.matches[2]->teams[0]);
    // Match 2 leads to the final and has just been decided, yet the final is still expected to
    // have no side: choosing a winner does not move it on to nextMatch.
    EXPECT_EQ(t.matches[0]->ChooseWinner(random), nullptr);
}

}  // namespace
