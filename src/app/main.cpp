// The `cricket` command: the game, and headless simulations of it.
#include <CLI/CLI.hpp>

#include <iostream>
#include <string>

#include "sim/quick_match_sim.h"

namespace {

int RunQuick(const QuickMatchOptions& options, bool json) {
    std::string error;
    std::optional<QuickMatchResult> result = RunQuickMatch(options, error);
    if (!result) {
        std::cerr << "cricket: " << error << "\n";
        // A bad bot style is the caller's mistake; anything else is ours.
        return error.rfind("unknown", 0) == 0 || error.find("bot style") != std::string::npos ? 2 : 1;
    }
    std::cout << (json ? QuickMatchJson(*result) + "\n" : QuickMatchText(*result));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Cricket: face the bowler, time your shot."};
    app.require_subcommand(0, 1);

    CLI::App* sim = app.add_subcommand("sim", "play headless, driven by a bot");
    sim->require_subcommand(1, 1);
    CLI::App* quick = sim->add_subcommand("quick", "a whole quick match");

    QuickMatchOptions options;
    // Warnings (an unknown team, a damaged preferences file) reach the player on stderr.
    options.echoLog = true;
    bool json = false;
    float fastScale = 0.0f;
    quick->add_option("--team", options.team, "the batting side (part of its name)");
    quick->add_option("--seed", options.seed, "seed of the run")->check(CLI::NonNegativeNumber);
    quick->add_option("--bot", options.bot, "random, perfect, never or aim:LIST (1,2,3,4,6,late,early,none)");
    CLI::Option* fast =
        quick->add_option("--fast-scale", fastScale, "time scale of the fast ball")->check(CLI::Range(0.1f, 4.0f));
    quick->add_flag("--json", json, "print one JSON object");
    quick->add_option("--data-dir", options.dataDir, "where saves and preferences live");

    try {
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

    if (quick->parsed()) {
        if (fast->count() > 0) options.fastScale = fastScale;
        if (!options.dataDir.empty() && options.dataDir.back() != '/') options.dataDir += '/';
        return RunQuick(options, json);
    }
    std::cout << "The windowed game is not part of this build yet. Try:\n"
              << "  cricket sim quick --bot perfect\n";
    return 0;
}
