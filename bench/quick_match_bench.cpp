// Whole quick matches headless over a fixed set of seeds: how many times faster than real time
// they simulate, the worst frame's CPU time, and each seed's result hash, which must not change.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_support.h"
#include "sim/match_fingerprint.h"

namespace {

struct RecordedSeed {
    unsigned seed;
    // The ball's and stumps' positions in every frame and every result, as recorded.
    const char* fingerprint;
};

constexpr RecordedSeed kSeeds[] = {
    {1, "0605debe77dab721"},
    {2, "11af8fbe037e87c1"},
    {3, "ff4e5ec835a9bbce"},
    {4, "1584dbf725cc359d"},
    {5, "195ef9db86d87c9c"},
    {6, "145cac808febf55a"},
    {7, "b302f3f09c679bb4"},
};

void BM_QuickMatchVersusRealTime(benchmark::State& state) {
    bench::TempDir dir;
    // Against wall-clock time, and against the thread's CPU time (steadier on a busy machine).
    std::vector<double> speedups, cpuSpeedups;
    double worstFrame = 0.0;
    long frames = 0;
    for (auto _ : state) {
        for (const RecordedSeed& recorded : kSeeds) {
            QuickMatchOptions options;
            options.seed = recorded.seed;
            options.bot = "random";
            options.dataDir = dir.path();
            double frameStart = -1.0;
            double seedWorst = 0.0;
            // The first frame is timed from the end of the scene load, not from the start.
            options.afterFrame = [&] {
                double now = bench::ThreadCpuSeconds();
                if (frameStart >= 0.0) seedWorst = std::max(seedWorst, now - frameStart);
                frameStart = bench::ThreadCpuSeconds();
            };
            std::string error;
            QuickMatchResult result;
            auto start = std::chrono::steady_clock::now();
            double cpuStart = bench::ThreadCpuSeconds();
            std::string fingerprint = FingerprintQuickMatch(options, error, &result);
            double cpu = bench::ThreadCpuSeconds() - cpuStart;
            double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (fingerprint.empty()) {
                bench::Fail();
                state.SkipWithError(error.c_str());
                return;
            }
            bool same = fingerprint == recorded.fingerprint;
            std::string note = same ? "" : std::string(" CHANGED, recorded ") + recorded.fingerprint;
            std::printf("seed %u: result %s%s, %.0fx real time (%.0fx by CPU time), worst frame %.3f ms\n",
                        recorded.seed, fingerprint.c_str(), note.c_str(), result.realSeconds / wall,
                        result.realSeconds / cpu, seedWorst * 1e3);
            if (!same) {
                bench::Fail();
                state.SkipWithError("a seed's result changed");
                return;
            }
            speedups.push_back(result.realSeconds / wall);
            cpuSpeedups.push_back(result.realSeconds / cpu);
            worstFrame = std::max(worstFrame, seedWorst);
            frames += result.frames;
        }
    }
    state.counters["x_realtime_median"] = bench::Quantile(speedups, 0.5);
    state.counters["x_realtime_cpu_median"] = bench::Quantile(cpuSpeedups, 0.5);
    state.counters["worst_frame_ms"] = worstFrame * 1e3;
    state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_QuickMatchVersusRealTime)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
