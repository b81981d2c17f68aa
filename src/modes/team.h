#pragma once
// One roster side: its display name and its eleven players in batting order.
#include <array>
#include <string>
#include <utility>

class Team {
public:
    static constexpr int kPlayers = 11;
    using Players = std::array<std::string, kPlayers>;

    // Takes the array itself: each side owns its own slots.
    Team(std::string teamName, Players players) : teamName(std::move(teamName)), players(std::move(players)) {}

    std::string teamName;
    // Slot 0 opens the batting and bowls the first over.
    Players players;
};
