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
    {"random", 1, std::nullopt, "5ce563334a31edb0"},
    {"random", 2, std::nullopt, "0eb3b304543767c4"},
    {"random", 3, std::nullopt, "79a34a265ada3e73"},
    {"random", 4, std::nullopt, "47a10ba3c695c725"},
    {"random", 5, std::nullopt, "d62e0105f02929a7"},
    {"random", 6, std::nullopt, "8aee98cfe2ef0384"},
    {"random", 7, std::nullopt, "3f5dcd14704068be"},
    {"random", 2, 2.0f, "4e86c2ce68fa5b8a"},
    {"perfect", 1, std::nullopt, "208f23282821d1aa"},
    {"never", 2, std::nullopt, "946c9818c292fc43"},
    {"aim:1,2,3,4,6,late,early,none", 3, std::nullopt, "9deb8064aeec1703"},
    {"aim:late,6", 4, 2.0f, "b30b2b9d05e97897"},
};
