#pragma once
// A tournament played headless, each of the player's matches a whole quick match by the bot: the
// `sim tournament` command and its tests.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "modes/tournament_run.h"
#include "sim/quick_match_sim.h"

struct TournamentOptions {
    // Empty: the clock's.
    std::optional<unsigned> seed;
    std::string bot = "random";
    std::string team = "Bayside Comets";
    std::string dataDir;
    bool echoLog = false;
    // Called after each of the player's matches, once the run is saved (tests stop the process here).
    std::function<void(const TournamentRun&)> afterMatch;
};

struct TournamentPlayed {
    int match = 0;
    std::string code;
    QuickMatchResult result;
};

struct TournamentResult {
    TournamentRun run;
    // A saved run was taken up where it stood, not drawn afresh.
    bool resumed = false;
    // The player's matches this process played.
    std::vector<TournamentPlayed> played;
};

// Plays the started tournament saved in the data directory to its end, or a new one when there is
// none (or the saved one is over). Nothing, with `error`, for a bad team or bot, or a match that
// did not give the bracket's opponent and target.
std::optional<TournamentResult> RunTournament(const TournamentOptions& options, std::string& error);

std::string TournamentJson(const TournamentResult& result);
std::string TournamentText(const TournamentResult& result);
