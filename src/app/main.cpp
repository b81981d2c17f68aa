// The `cricket` command: the game, and headless simulations of it.
#include <CLI/CLI.hpp>
#include <climits>
#include <cstdio>
#include <iostream>
#include <string>

#include "app/mode_commands.h"
#include "app/number_checks.h"
#include "app/window_app.h"
#include "app/window_handoff.h"
#include "modes/match_code.h"
#include "modes/team_db.h"
#include "sim/practice_sim.h"
#include "sim/quick_match_sim.h"

namespace {

// Runs one quick match, prints its result and turns the outcome into the exit code. An empty
// result means the run failed: only the error text is printed, and its wording picks the code. An
// error that starts with "unknown" or mentions "bot style" gives 2, any other gives 1, so
// rewording those messages changes what scripts see.
int RunQuick(const QuickMatchOptions& options, bool json) {
    std::string error;
    std::optional<QuickMatchResult> result = RunQuickMatch(options, error);
    if (!result) {
        std::cerr << "cricket: " << error << "\n";
        // A bad bot style is the caller's mistake; anything else is ours.
        return error.rfind("unknown", 0) == 0 || error.find("bot style") != std::string::npos ? 2 : 1;
    }
    std::cout << (json ? QuickMatchJson(*result) + "\n" : QuickMatchText(*result));
    // Two ways to fail: a replayed ball that differed, or a delivery that was not replayed. With
    // 12 deliveries and 11 replayed the check fails even at 0 differences. The result is already
    // on stdout by now, so a failed check still leaves the full report.
    if (options.replayCheck && (result->replayDifferences > 0 || result->replayed != static_cast<int>(result->deliveries.size()))) {
        std::cerr << "cricket: the replay check failed: " << result->replayed << " of " << result->deliveries.size()
                  << " deliveries replayed, " << result->replayDifferences << " differences"
                  << (result->replayFault.empty() ? "" : "; first: " + result->replayFault) << "\n";
        return 1;
    }
    return SavedExitCode(result->saved);
}

// Same pattern as RunQuick for the nets. Here the caller's mistakes are recognised by "bot style"
// or "at least one" anywhere in the error text, so those phrases have to stay in the messages that
// mean a bad argument.
int RunPracticeNets(const PracticeOptions& options, bool json) {
    std::string error;
    std::optional<PracticeResult> result = RunPractice(options, error);
    if (!result) {
        std::cerr << "cricket: " << error << "\n";
        return error.find("bot style") != std::string::npos || error.find("at least one") != std::string::npos
                   ? 2
                   : 1;
    }
    std::cout << (json ? PracticeJson(*result) + "\n" : PracticeText(*result));
    return SavedExitCode(result->saved);
}

}  // namespace

// Declares the options, parses them once, then picks one path: a stored mode command, the quick
// match, the nets, or the window and screenshot options at the top level. Exit code 2 stands for a
// command line that was refused. Without CRICKET_WINDOW_PROGRAM the last path ends in
// HandOffToWindow, which gets the original argv and none of the values adjusted here.
int main(int argc, char** argv) {
    CLI::App app{"Cricket: face the bowler, time your shot."};
    // No subcommand is valid and leads to the window or a screenshot; `sim` on its own is not, as
    // it needs exactly one command below it.
    app.require_subcommand(0, 1);

    CLI::App* sim = app.add_subcommand("sim", "play headless, driven by a bot");
    sim->require_subcommand(1, 1);
    CLI::App* quick = sim->add_subcommand("quick", "a whole quick match");
    // Stays empty unless a mode command is parsed. The callbacks keep a reference to it, so it has
    // to live in this function, past the parse.
    std::function<int()> runModeCommand;
    AddModeCommands(*sim, runModeCommand);

    QuickMatchOptions options;
    // Warnings (an unknown team, a damaged preferences file) reach the player on stderr.
    options.echoLog = true;
    options.logHookErrors = true;
    // Shared by the quick and practice commands. That works because only one of them can be parsed
    // in a run.
    bool json = false;
    // Kept apart from the options so that options.fastScale is touched only when --fast-scale was
    // given; the 0 here never reaches the match.
    float fastScale = 0.0f;
    CLI::Option* teamOption = quick->add_option("--team", options.team, "the batting side (part of its name)");
    CLI::Option* seedOption =
        quick->add_option("--seed", options.seed, "seed of the run")->transform(WholeNumberIn(0, UINT_MAX));
    std::string code;
    // A code carries both a side and a seed, so giving --team or --seed beside it would be
    // contradictory and the parser refuses the pair.
    CLI::Option* codeOption =
        quick->add_option("--code", code, "a match code (as the end panel shows it): its side and seed")
            ->excludes(seedOption)
            ->excludes(teamOption);
    quick->add_option("--bot", options.bot, "random, perfect, never or aim:LIST (1,2,3,4,6,late,early,none)");
    CLI::Option* fast = quick->add_option("--fast-scale", fastScale, "time scale of the fast ball")
                            ->check(FiniteNumberIn(kMinFastScale, kMaxFastScale));
    quick->add_option("--frame-rate", options.frameRate, kFrameRateHelp)->check(FiniteNumberIn(kMinFrameRate, kMaxFrameRate));
    quick->add_flag("--json", json, "print one JSON object");
    quick->add_flag("--replay-check", options.replayCheck,
                    "replay every delivery and fail when the replayed ball leaves its recorded path");
    quick->add_option("--data-dir", options.dataDir, "where saves and preferences live")->check(DataDirCheck());

    CLI::App* practice = sim->add_subcommand("practice", "balls in the practice nets");
    PracticeOptions practiceOptions;
    practiceOptions.echoLog = true;
    practice->add_option("--seed", practiceOptions.seed, "seed of the run")
        ->transform(WholeNumberIn(0, UINT_MAX));
    practice->add_option("--bot", practiceOptions.bot,
                         "random, or a list of green, orange, red, again, machine");
    practice->add_option("--balls", practiceOptions.balls, "how many balls")
        ->transform(WholeNumberIn(1, 1000));
    practice->add_option("--frame-rate", practiceOptions.frameRate, kFrameRateHelp)
        ->check(FiniteNumberIn(kMinFrameRate, kMaxFrameRate));
    practice->add_flag("--json", json, "print one JSON object");
    practice->add_option("--data-dir", practiceOptions.dataDir, "where saves and preferences live")
        ->check(DataDirCheck());

    // Both sets are filled from the same top-level options, since whether this is a screenshot is
    // known only after parsing. Shared values such as the data directory are read into `window`
    // and copied to `shot` at the end.
    WindowOptions window;
    ScreenshotOptions shot;
    std::string size;
    app.add_option("--screenshot", shot.file, "render a scene to this PNG file, with no visible window")
        ->check(OutputFileCheck());
    app.add_option("--scene", shot.scene, "scene of the screenshot (Menu, Game, Challenges, Practice)");
    app.add_option("--frames", shot.frames, "frames to run before the screenshot")
        ->transform(WholeNumberIn(0, 100000));
    app.add_option("--size", size, "size of the screenshot or the window, WxH");
    // The 1 is the screenshot's default seed. The window ignores it unless --seed was really
    // given.
    unsigned windowSeed = 1;
    CLI::Option* windowSeedOption =
        app.add_option("--seed", windowSeed, "seed of the run (default: the clock; 1 for a screenshot)")
            ->transform(WholeNumberIn(0, UINT_MAX));
    app.add_option("--data-dir", window.dataDir, "where saves and preferences live")->check(DataDirCheck());
    app.add_option("--bot", shot.bot,
                   "in a screenshot of a match: random, perfect, never or aim:LIST plays each delivery");
    app.add_option("--quality", shot.quality, "graphics quality of the screenshot: 0 low, 1 medium, 2 high")
        ->transform(WholeNumberIn(0, 2));
    app.add_option("--scene-scale", shot.sceneScale,
                   "in a screenshot: draw the scene at most at this percent of the picture's resolution and scale "
                   "it up, the widgets sharp (as the first run picks for a slow machine)")
        ->transform(WholeNumberIn(25, 100));
    // Each --press takes a single value. Without allow_extra_args(false) a repeatable option would
    // also swallow the plain words that follow it.
    app.add_option("--press", shot.presses,
                   "in a screenshot: tap this widget (a path such as Canvas/TitleScreen/SettingsButton) once it "
                   "shows, or with @N not before frame N; repeatable, in order")
        ->allow_extra_args(false);
    app.add_option("--frame-rate", shot.frameRate, "in a screenshot: " + std::string(kFrameRateHelp))
        ->check(FiniteNumberIn(kMinFrameRate, kMaxFrameRate));
    app.add_flag("--show-ads", window.showAds, "draw the simulated ads");
    app.add_flag("--debug-lines", window.debugLines, "draw path previews and gizmos");
    app.add_flag("--verbose", window.verbose, "print every log message");
    app.add_flag("--dev", window.dev, "development keys in the window: R reloads the first scene");

    try {
        // CallForHelp and CallForAllHelp derive from ParseError, so they have to be caught first;
        // otherwise asking for help would be reported as an error with exit code 2.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // One line, naming what was wrong.
        std::cerr << "cricket: " << e.what() << "\n";
        return 2;
    }

    // Parsing only stored the command. Running it here, outside the try block, keeps its own
    // failures apart from parse errors.
    if (runModeCommand) return runModeCommand();
    if (quick->parsed()) {
        if (fast->count() > 0) options.fastScale = fastScale;
        // The code is decoded after parsing, and its seed and side replace the defaults in the
        // options. The side is an index into the team list, and the match is given that team's
        // name, just as --team would give it.
        if (codeOption->count() > 0) {
            std::string error;
            std::optional<MatchCode> parsed = MatchCode::Parse(code, error);
            if (!parsed) {
                std::cerr << "cricket: --code: " << error << "\n";
                return 2;
            }
            options.seed = parsed->seed;
            options.team = TeamDb().teams[static_cast<std::size_t>(parsed->side)].teamName;
        }
        // The empty test comes first because back() on an empty string is undefined. "saves"
        // becomes "saves/", while an empty directory stays empty.
        if (!options.dataDir.empty() && options.dataDir.back() != '/') options.dataDir += '/';
        return RunQuick(options, json);
    }
    if (practice->parsed()) {
        if (!practiceOptions.dataDir.empty() && practiceOptions.dataDir.back() != '/')
            practiceOptions.dataDir += '/';
        return RunPracticeNets(practiceOptions, json);
    }
    // With "1280x720" both the window and the screenshot get width 1280 and height 720. Without
    // --size each keeps its own default.
    if (!size.empty()) {
        int w = 0, h = 0;
        if (!ParseSize(size, 64, 8192, w, h)) {
            std::cerr << "cricket: --size wants WxH between 64x64 and 8192x8192, not \"" << size << "\"\n";
            return 2;
        }
        window.width = shot.width = w;
        window.height = shot.height = h;
    }
    if (!window.dataDir.empty() && window.dataDir.back() != '/') window.dataDir += '/';
    // Set only when given, so --seed 1 differs from no --seed for the window, though both give a
    // screenshot seed 1.
    if (windowSeedOption->count() > 0) window.seed = windowSeed;
    if (!shot.bot.empty() && shot.file.empty()) {
        std::cerr << "cricket: --bot plays a screenshot's deliveries and goes with --screenshot\n";
        return 2;
    }
    // A value counts as given when quality is 0 or more or the scale is above 0, so the unset
    // defaults have to lie below those limits.
    if (shot.file.empty() && (shot.quality >= 0 || shot.sceneScale > 0 || !shot.presses.empty())) {
        std::cerr << "cricket: --quality, --scene-scale and --press go with --screenshot (the window's quality is in its settings)\n";
        return 2;
    }
#ifndef CRICKET_WINDOW_PROGRAM
    // Checked here, so a mistyped option is told without starting the window's libraries.
    return HandOffToWindow(argv);
#else
    // A file name is what selects the screenshot. The copies have to come after the slash was
    // added to window.dataDir, and the seed is taken whether or not --seed was given.
    if (!shot.file.empty()) {
        shot.seed = windowSeed;
        shot.dataDir = window.dataDir;
        shot.showAds = window.showAds;
        shot.debugLines = window.debugLines;
        shot.verbose = window.verbose;
        return RunScreenshot(shot);
    }
    return RunWindow(window);
#endif
}
