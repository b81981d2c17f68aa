#pragma once
// The fixed catalogue of 36 one-over challenges. A challenge is known everywhere by its index.
#include <vector>

#include "modes/challenge.h"

class ChallengeDb {
public:
    static constexpr int kCount = 36;

    ChallengeDb();

    static bool IsIndex(int index) { return index >= 0 && index < kCount; }

    std::vector<Challenge> challenges;
};
