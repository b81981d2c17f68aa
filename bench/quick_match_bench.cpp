// How many times faster than real time a whole quick match simulates headless.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "sim/quick_match_sim.h"

namespace {

void BM_QuickMatchVersusRealTime(benchmark::State& state) {
    static unsigned seed = 0;
    std::string tmpl = (std::filesystem::temp_directory_path() / "cricket-bench-XXXXXX").string();
    std::string dir = std::string(mkdtemp(tmpl.data())) + "/";
    double gameSeconds = 0.0, wallSeconds = 0.0;
    long deliveries = 0;
    for (auto _ : state) {
        QuickMatchOptions options;
        options.seed = ++seed;
        options.bot = "random";
        options.dataDir = dir;
        std::string error;
        auto start = std::chrono::steady_clock::now();
        std::optional<QuickMatchResult> result = RunQuickMatch(options, error);
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!result) {
            state.SkipWithError(error.c_str());
            break;
        }
        gameSeconds += result->realSeconds;
        deliveries += static_cast<long>(result->deliveries.size());
    }
    std::filesystem::remove_all(dir);
    // Game time at the scene's frame rate over the wall-clock time it took to simulate.
    state.counters["x_realtime"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0.0;
    state.counters["deliveries"] = static_cast<double>(deliveries);
}
// One match per repetition, each on its own seed; the median is the figure to quote.
BENCHMARK(BM_QuickMatchVersusRealTime)->Iterations(1)->Repetitions(7)->Unit(benchmark::kMillisecond);

}  // namespace
