#pragma once
// The fixed roster of eight sides. Every owner builds its own copy; nothing changes it afterwards.
#include <string>
#include <vector>

#include "modes/team.h"

class TeamDb {
public:
    TeamDb();

    // The first side, in list order, whose name contains `text` (case-sensitive); null if none.
    const Team* FindContaining(const std::string& text) const;

    std::vector<Team> teams;
};
