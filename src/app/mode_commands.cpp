/*
 * Adds the challenge, menu, stats and tournament commands to `sim` and connects each to its
 * simulation. The work has two stages: a parsed command's callback only stores a closure in `run`,
 * and the caller invokes that closure after parsing to do the simulation, print text or JSON and
 * get the exit code. Option values live in shared pointers, because the parser writes to them
 * after the function that declared them has returned and the closure reads them later still.
 */
#include "app/mode_commands.h"


#include <climits>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "app/number_checks.h"
#include "modes/challenge_db.h"
#include "platform/clock.h"
#include "sim/bot.h"
#include "sim/career_sim.h"
#include "sim/challenge_sim.h"
#include "sim/menu_sim.h"
#include "sim/tournament_sim.h"

namespace {


// Parses the style only for the verdict and drops the bot. An empty string tells CLI11 that the
// value is accepted; anything else is shown as the error, so a bad style is refused before a
// simulation starts.
const CLI::Validator kBotStyle(
    [](const std::string& style) {
        std::string error;
        return Bot::Parse(style, 1, error) ? std::string() : error;
    },
    "STYLE");

// Refuses a malformed time while parsing. The text itself is kept, and the menu command parses it
// again when it runs.
const CLI::Validator kLocalTime(
    [](const std::string& text) {
        return engine::WallClock::ParseLocalTime(text)
                   ? std::string()
                   : "\"" + text + "\" is not a local time YYYY-MM-DDTHH:MM[:SS]";
    },
    "ISO-TIME");

// Makes "saves" into "saves/" and leaves "saves/" and "" as they are, so a directory that was not
// given stays recognisably empty.
std::string WithSeparator(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

// Sets the pattern the other commands follow. A bad index or bot style is already refused by the
// parser with the caller's exit code 2, so a failure of the run itself returns 1.
void AddChallenge(CLI::App& sim, std::function<int()>& run) {
    CLI::App* cmd = sim.add_subcommand("challenge", "one challenge of the catalogue");
    auto options = std::make_shared<ChallengeOptions>();
    auto json = std::make_shared<bool>(false);
    options->echoLog = true;
    cmd->add_option("--index", options->index, "the challenge, 0 to 35")
        ->required()
        ->transform(WholeNumberIn(0, ChallengeDb::kCount - 1));
    cmd->add_option("--seed", options->seed, "seed of the run")->transform(WholeNumberIn(0, UINT_MAX));
    cmd->add_option("--bot", options->bot, "random, perfect, never or aim:LIST (1,2,3,4,6,late,early,none)")
        ->check(kBotStyle);
    cmd->add_option("--data-dir", options->dataDir, "where progress and preferences live")->check(DataDirCheck());
    cmd->add_option("--frame-rate", options->frameRate, kFrameRateHelp)
        ->check(FiniteNumberIn(kMinFrameRate, kMaxFrameRate));
    cmd->add_flag("--json", *json, "print one JSON object");
    // The outer lambda runs during parsing and holds `run` by reference; the inner one holds
    // copies of the shared pointers, which keep the options alive until it has run.
    cmd->callback([&run, options, json] {
        run = [options, json] {
            options->dataDir = WithSeparator(options->dataDir);
            std::string error;
            std::optional<ChallengeResult> result = RunChallenge(*options, error);
            if (!result) {
                std::cerr << "cricket: " << error << "\n";
                return 1;
            }
            std::cout << (*json ? ChallengeJson(*result) + "\n" : ChallengeText(*result));
            return SavedExitCode(result->saved);
        };
    });
}

void AddMenu(CLI::App& sim, std::function<int()>& run) {
    CLI::App* cmd = sim.add_subcommand("menu", "the main menu: ball stock, gold, settings");
    auto options = std::make_shared<MenuOptions>();
    auto now = std::make_shared<std::string>();
    auto json = std::make_shared<bool>(false);
    options->echoLog = true;
    cmd->add_option("--data-dir", options->dataDir, "where progress and preferences live")->check(DataDirCheck());
    cmd->add_option("--now", *now, "the local wall clock at the start (default: the real clock)")
        ->check(kLocalTime);
    cmd->add_option("--seconds", options->seconds, "seconds of game time to run")
        ->check(FiniteNumberIn(0.0, 86400.0));
    cmd->add_option("--use-ball", options->useBall, "presses of the ball-spending control")
        ->transform(WholeNumberIn(0, 1000));
    cmd->add_flag("--json", *json, "print one JSON object");
    cmd->callback([&run, options, now, json] {
        run = [options, now, json] {
            options->dataDir = WithSeparator(options->dataDir);
            // An omitted --now leaves options->now untouched, which is how the run can tell it
            // from a given time.
            if (!now->empty()) options->now = engine::WallClock::ParseLocalTime(*now);
            std::string error;
            std::optional<MenuResult> result = RunMenu(*options, error);
            if (!result) {
                std::cerr << "cricket: " << error << "\n";
                return 1;
            }
            std::cout << (*json ? MenuJson(*result) + "\n" : MenuText(*result));
            return SavedExitCode(result->saved);
        };
    });
}

// Only reads the record, so there is no bot, seed or error branch, and it returns 0 once the
// record is printed.
void AddStats(CLI::App& sim, std::function<int()>& run) {
    CLI::App* cmd = sim.add_subcommand("stats", "the career record");
    auto dataDir = std::make_shared<std::string>();
    auto json = std::make_shared<bool>(false);
    cmd->add_option("--data-dir", *dataDir, "where the record and preferences live")->check(DataDirCheck());
    cmd->add_flag("--json", *json, "print one JSON object");
    cmd->callback([&run, dataDir, json] {
        run = [dataDir, json] {
            const CareerRecord record = ReadCareer(WithSeparator(*dataDir), true);
            std::cout << (*json ? CareerJson(record) + "\n" : CareerText(record));
            return 0;
        };
    });
}

void AddTournament(CLI::App& sim, std::function<int()>& run) {
    CLI::App* cmd = sim.add_subcommand("tournament", "a knock-out tournament, played through (or resumed)");
    auto options = std::make_shared<TournamentOptions>();
    // Holds the parsed number until it is known whether --seed was given; the 0 is only a starting
    // value and is not passed on by itself.
    auto seed = std::make_shared<unsigned>(0);
    auto json = std::make_shared<bool>(false);
    options->echoLog = true;
    CLI::Option* seedOption = cmd->add_option("--seed", *seed, "seed of the draw (default: the clock)")
                                  ->transform(WholeNumberIn(0, UINT_MAX));
    cmd->add_option("--bot", options->bot, "random, perfect, never or aim:LIST (1,2,3,4,6,late,early,none)")
        ->check(kBotStyle);
    cmd->add_option("--team", options->team, "the player's side (part of its name)");
    cmd->add_option("--data-dir", options->dataDir, "where the tournament, the record and preferences live")
        ->check(DataDirCheck());
    cmd->add_flag("--json", *json, "print one JSON object");
    cmd->callback([&run, options, seed, seedOption, json] {
        // Decided here, during the callback, and captured as a plain bool, so the stored command
        // does not need the parser's option object. A given --seed 0 is thereby a real seed,
        // unlike no --seed at all.
        const bool seeded = seedOption->count() > 0;
        run = [options, seed, seeded, json] {
            options->dataDir = WithSeparator(options->dataDir);
            if (seeded) options->seed = *seed;
            std::string error;
            std::optional<TournamentResult> result = RunTournament(*options, error);
            if (!result) {
                std::cerr << "cricket: " << error << "\n";
                // The side's name is not checked while parsing, so an error that starts with "no
                // team" is treated as the caller's mistake and gives 2. The code depends on that
                // wording.
                return error.rfind("no team", 0) == 0 ? 2 : 1;
            }
            std::cout << (*json ? TournamentJson(*result) + "\n" : TournamentText(*result));
            return 0;
        };
    });
}

}  // namespace

// `run` is captured by reference in each callback, so it has to outlive the parsing of `sim`. It
// is left unchanged when none of these commands is parsed.
void AddModeCommands(CLI::App& sim, std::function<int()>& run) {
    AddChallenge(sim, run);
    AddMenu(sim, run);
    AddStats(sim, run);
    AddTournament(sim, run);
}
