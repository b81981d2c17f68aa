#pragma once
// A whole quick match played headless through the real input path, for the `sim quick` command,
// the tests and the benchmarks.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sim/bot.h"

struct SimDelivery {
    std::string zone;  // the ball's zone when the result was reported
    int runs = 0;
    bool out = false;
    float timeScale = 1.0f;
    std::optional<double> pressMs;  // scaled ms from the bounce to the press
    std::vector<std::pair<std::string, double>> zoneEntries;
    std::string aim;  // what the bot went for
    // Press moment minus the middle of the "6" window, scaled ms; none without a press.
    std::optional<double> offsetMs;
    // Why an out was one: "early", "late", "none" or "fast"; empty for runs.
    std::string because;
};

struct SimScorecardRow {
    std::string name, runsBalls, strikeRate, fours, sixes, outReason, fallOfWicket;
};

struct QuickMatchResult {
    std::string team, opponent;
    int target = 0;
    // The seed and the side as a code that plays this match again.
    std::string code;
    bool won = false;
    // Everything the run changed is on disk.
    bool saved = true;
    int total = 0;
    int wickets = 0;  // as the HUD shows them
    int balls = 0;    // deliveries counted by the match
    std::string overs;
    std::string targetOvers;
    std::string bowler;
    int interstitialRequests = 0;
    int reports = 0;
    std::vector<SimDelivery> deliveries;
    std::vector<SimScorecardRow> scorecard;
    long frames = 0;
    // With replayCheck: deliveries replayed, and frames whose ball differed.
    int replayed = 0;
    int replayDifferences = 0;
    std::string replayFault;
    double scaledSeconds = 0.0;
    double realSeconds = 0.0;  // game time at the fixed frame rate, not wall-clock time
};

// The range of the fast ball's time scale. The shortest zone ("1") holds the ball for 60 ms of
// scaled time, three physics steps, and a frame at 60 frames a second covers scale/60 s of it: past
// 3.6 some frames take four steps and can carry the ball through the zone unseen. The cap keeps a
// margin below that for the rounding of float frame times.
constexpr float kMinFastScale = 0.1f;
constexpr float kMaxFastScale = 3.5f;

struct QuickMatchOptions {
    std::string team = "Bayside Comets";
    unsigned seed = 1;
    std::string bot = "random";
    std::optional<float> fastScale;
    std::string dataDir;  // empty: the default data directory
    bool echoLog = false;
    // The shipped command logs a failing hook once and plays on; tests let the throw through.
    bool logHookErrors = false;
    // Also tick what only changes the picture, as the window does; the match is the same.
    bool drawn = false;
    // Frames a second of the run; physics keeps its fixed step whatever it is.
    double frameRate = 60.0;
    // Replays every delivery once it has ended and holds the ball's replayed path against its
    // recorded one, and that against the path the match drew.
    bool replayCheck = false;
    // The saved tournament's bracket match this match plays, as the tournament screen starts it;
    // -1 for a plain quick match.
    int tournamentMatch = -1;
    // Called after every frame, for observers that follow the match (tests, benchmarks).
    std::function<void()> afterFrame;
};

// Plays until the match is decided. Returns nothing and sets `error` for a bad bot style, or
// when the match did not finish within a generous frame budget.
std::optional<QuickMatchResult> RunQuickMatch(const QuickMatchOptions& options, std::string& error);

std::string QuickMatchJson(const QuickMatchResult& result);
std::string QuickMatchText(const QuickMatchResult& result);
