#pragma once
// A knock-out bracket of roster sides: matches, each going on to the match its winner plays
// next. TournamentRun plays one through.
#include <memory>
#include <vector>

#include "modes/team.h"
#include "modes/team_db.h"

namespace engine {
class Random;
}

enum class TournamentMode : int { FiveAndSixInSameMatch = 0, FiveAndSixInDifferentMatch = 1 };

class Match {
public:
    explicit Match(Match* nextMatch) : nextMatch(nextMatch) {}

    // One of the first two sides, with equal chance, kept in `winner`. A match with a single
    // side is won by it; one with none has no winner.
    const Team* ChooseWinner(engine::Random& random);

    // Point into the tournament's own roster.
    std::vector<const Team*> teams;
    const Team* winner = nullptr;
    int Index = 0;
    // None for the final.
    Match* nextMatch;
};

class Tournament {
public:
    Tournament(TournamentMode mode, engine::Random& random);
    Tournament(const Tournament&) = delete;
    Tournament& operator=(const Tournament&) = delete;

    // Moving winners on is not designed yet; this does nothing.
    void Advance() {}

    // Position 0 is the final.
    std::vector<std::unique_ptr<Match>> matches;
    TeamDb db;
    TournamentMode mode;

private:
    Match* AddMatch(Match* next);
    // `count` different roster positions from 0 to 5, in drawing order.
    static std::vector<int> DrawPositions(int count, engine::Random& random);
};
