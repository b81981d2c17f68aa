#pragma once
// One challenge played headless in the scene "Challenges", with progress loaded from and saved
// to the data directory as the game does: the menu loads it, a win stores it.
#include <optional>
#include <string>
#include <vector>

#include "sim/quick_match_sim.h"

struct ChallengeOptions {
    int index = 0;
    unsigned seed = 1;
    std::string bot = "random";
    std::optional<float> fastScale;
    std::string dataDir;  // empty: the default data directory
    bool echoLog = false;
    // Frames a second of the run; physics keeps its fixed step whatever it is.
    double frameRate = 60.0;
};

struct ChallengeResult {
    int index = 0;
    std::string text;
    bool won = false;
    // The win (if any) and the preferences are on disk.
    bool saved = true;
    // The runs of each delivery, 0 for an out.
    std::vector<int> balls;
    int totalRun = 0;
    int outs = 0;
    // The completed challenges after this one.
    std::vector<int> goldenIndexes;
    std::string progressFile;
    std::vector<SimDelivery> deliveries;
    long frames = 0;
};

// Plays until the challenge is judged. Nothing, with `error` set, for an index outside the
// catalogue, a bad bot style or a challenge that does not finish.
std::optional<ChallengeResult> RunChallenge(const ChallengeOptions& options, std::string& error);

std::string ChallengeJson(const ChallengeResult& result);
std::string ChallengeText(const ChallengeResult& result);
