// The fixed roster: its sides, their names and the search the quick match uses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modes/team_db.h"

namespace {

// Two or more words, single spaces, a non-empty first word.
bool WellFormedName(const std::string& name) {
    // The empty test comes first because front() and back() are undefined on an empty string.
    if (name.empty() || name.front() == ' ' || name.back() == ' ') return false;
    // With both ends and double spaces ruled out, a space found by the last line must separate two
    // words: "Amber Tigers" passes, "Amber" fails there and "Amber  Tigers" fails here.
    if (name.find("  ") != std::string::npos) return false;
    return name.find(' ') != std::string::npos;
}

TEST(RosterTest, EightSidesInOrderEachWithElevenWellFormedNames) {
    const std::vector<std::string> expected{"Bayside Comets", "Granite Wolves", "Meadow Hawks",   "Harbour Falcons",
                                            "Coral Sharks",   "Dune Panthers",  "Garden Stallions", "Amber Tigers"};
    TeamDb db;
    // A fatal check, since the loop indexes db.teams by positions of the expected list and a
    // shorter roster would be read past its end.
    ASSERT_EQ(db.teams.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(db.teams[i].teamName, expected[i]);
        ASSERT_EQ(db.teams[i].players.size(), 11u);
        for (const std::string& player : db.teams[i].players)
            EXPECT_TRUE(WellFormedName(player)) << expected[i] << ": \"" << player << "\"";
    }
}

TEST(RosterTest, TwoNamesAreSharedBetweenSides) {
    TeamDb db;
    const Team& falcons = db.teams[3];
    const Team& sharks = db.teams[4];
    const Team& panthers = db.teams[5];
    const Team& stallions = db.teams[6];
    // Slots are zero-based and rely on the side order checked above: the third Falcon equals the
    // ninth Panther. The last check makes sure the two shared names differ from each other.
    EXPECT_EQ(falcons.players[2], panthers.players[8]);
    EXPECT_EQ(sharks.players[1], stallions.players[10]);
    EXPECT_NE(falcons.players[2], sharks.players[1]);
}

TEST(RosterTest, EachRosterOwnsItsOwnSlots) {
    TeamDb first;
    TeamDb second;
    ASSERT_EQ(first.teams.size(), second.teams.size());
    for (std::size_t i = 0; i < first.teams.size(); ++i) {
        EXPECT_EQ(first.teams[i].teamName, second.teams[i].teamName);
        EXPECT_EQ(first.teams[i].players, second.teams[i].players);
        // Equal contents at different addresses: each TeamDb holds its own player lists. The write
        // below confirms it by changing one roster and reading the other.
        EXPECT_NE(&first.teams[i].players, &second.teams[i].players);
    }
    first.teams[0].players[0] = "Changed Name";
    EXPECT_NE(second.teams[0].players[0], "Changed Name");
}

TEST(RosterTest, SearchFindsTheFirstSideWhoseNameContainsTheText) {
    struct Case {
        std::string text;
        const char* found;  // null: no side
    };
    const std::vector<Case> cases{
        {"Coral Sharks", "Coral Sharks"},
        {"Stallions", "Garden Stallions"},
        // Both "Dune Panthers" and "Amber Tigers" contain it; list order decides.
        {"er", "Dune Panthers"},
        {"", "Bayside Comets"},
        {"coral sharks", nullptr},
        {"Coral Sharks XI", nullptr},
        {"Nowhere", nullptr},
    };
    TeamDb db;
    for (const Case& c : cases) {
        const Team* team = db.FindContaining(c.text);
        if (!c.found) {
            EXPECT_EQ(team, nullptr) << c.text;
            continue;
        }
        // Fatal, because the next line dereferences the result. Cases that expect no side have
        // already gone on to the next one.
        ASSERT_NE(team, nullptr) << c.text;
        EXPECT_EQ(team->teamName, c.found) << c.text;
    }
}

}  // namespace
