/*
 * Builds a bracket from the final backwards, since each match is created with a pointer to the one
 * that follows it, then deals randomly drawn sides into the seats in order. The links are raw
 * pointers into the tournament's own `matches` and `db`.
 */
#include "modes/tournament.h"

#include <algorithm>

#include "platform/random.h"

namespace {
// Only the first six sides of the roster are seeded.
constexpr int kSeededSides = 6;
}  // namespace

const Team* Match::ChooseWinner(engine::Random& random) {
    if (teams.size() >= 2)
        winner = teams[static_cast<std::size_t>(random.Range(0, 2))];
    else if (teams.size() == 1)
        winner = teams.front();
    return winner;
}

Tournament::Tournament(TournamentMode mode, engine::Random& random) : mode(mode) {
    Match* final = AddMatch(nullptr);
    Match* semi1 = AddMatch(final);
    Match* semi2 = AddMatch(final);
    Match* quarter = AddMatch(semi1);
    std::vector<Match*> seats;
    if (mode == TournamentMode::FiveAndSixInSameMatch) {
        Match* opener = AddMatch(semi1);
        // Both `opener` and `quarter` lead to `semi1`, so it starts without sides, while `semi2`
        // gets its two directly.
        seats = {opener, opener, quarter, quarter, semi2, semi2};
    } else if (mode == TournamentMode::FiveAndSixInDifferentMatch) {
        Match* opener = AddMatch(semi2);
        seats = {opener, opener, quarter, quarter, semi2};
    } else {
        return;
    }
    std::vector<int> drawn = DrawPositions(static_cast<int>(seats.size()), random);
    for (std::size_t i = 0; i < seats.size(); ++i)
        seats[i]->teams.push_back(&db.teams[static_cast<std::size_t>(drawn[i])]);
}

Match* Tournament::AddMatch(Match* next) {
    // Each match is allocated separately, so pointers already handed out survive the vector's
    // growth.
    matches.push_back(std::make_unique<Match>(next));
    return matches.back().get();
}

std::vector<int> Tournament::DrawPositions(int count, engine::Random& random) {
    std::vector<int> drawn;
    // Repeats are drawn again: 3, 3, 0 keeps 3 and 0. A count above six would loop forever.
    while (static_cast<int>(drawn.size()) < count) {
        int position = random.Range(0, kSeededSides);
        if (std::find(drawn.begin(), drawn.end(), position) == drawn.end()) drawn.push_back(position);
    }
    return drawn;
}
