#pragma once
// A match in a few characters a player can read out or type: the seed of its random numbers and
// the roster side that bats, with a check character so that a mistyped code is refused rather
// than played as some other match. "K3M9-2XQ7": eight characters of the digits and the capitals
// without I, L, O and U, so that nothing reads as something else.
#include <optional>
#include <string>

struct MatchCode {
    unsigned seed = 0;
    // Position of the batting side in the roster, 0 to 7.
    int side = 0;

    // The code as shown: two groups of four characters.
    std::string Text() const;
    // Reads a typed code: case, spaces and dashes do not matter, and I and L read as 1, O as 0.
    // Nothing, with `error` saying why, for a code of the wrong length, an unknown character or a
    // check character that does not fit.
    static std::optional<MatchCode> Parse(const std::string& text, std::string& error);

    bool operator==(const MatchCode& o) const { return seed == o.seed && side == o.side; }
};

// A match seed from the wall clock, for launches that are not told one.
unsigned ClockMatchSeed();

// How the window and the browser seed their matches: the first on the launch seed itself (so
// `--seed N` starts with the match `sim quick --seed N` plays), each later one on a fresh seed,
// so every match has a code that replays it.
void SeedMatchesFrom(unsigned launchSeed);
