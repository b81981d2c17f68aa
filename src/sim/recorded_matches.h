#pragma once
// The recorded quick matches: a bot, a seed and a fast-ball scale, and the fingerprint of how the
// match played out (sim/match_fingerprint.h). The determinism test plays every one; the benchmark
// times the random bot's plain ones. A change that moves anything by a single bit changes a value
// here; one that does so on purpose records the new value and says why in its commit.
#include <optional>

struct RecordedMatch {
    const char* bot;
    unsigned seed;
    std::optional<float> fastScale;
    const char* fingerprint;
};

inline const RecordedMatch kRecordedMatches[] = {
    {"random", 1, std::nullopt, "0605debe77dab721"},
    {"random", 2, std::nullopt, "11af8fbe037e87c1"},
    {"random", 3, std::nullopt, "ff4e5ec835a9bbce"},
    {"random", 4, std::nullopt, "1584dbf725cc359d"},
    {"random", 5, std::nullopt, "195ef9db86d87c9c"},
    {"random", 6, std::nullopt, "145cac808febf55a"},
    {"random", 7, std::nullopt, "b302f3f09c679bb4"},
    {"random", 2, 2.0f, "d1d8cf8e6ac61798"},
    {"perfect", 1, std::nullopt, "208f23282821d1aa"},
    {"never", 2, std::nullopt, "c3a6ddff7c0d2b0b"},
    {"aim:1,2,3,4,6,late,early,none", 3, std::nullopt, "38a10095dcfbd62e"},
    {"aim:late,6", 4, 2.0f, "f99dbb5a90cb8e11"},
};
