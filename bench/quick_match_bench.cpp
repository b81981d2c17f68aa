// Whole quick matches headless over a fixed set of seeds: how many times faster than real time
// they simulate, the worst frame's CPU time, the worst wall time of a frame of a delivery (a
// write to disk waits without using the CPU) and of a frame between deliveries, where saves
// belong, and each seed's result hash, which must not change.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_support.h"
#include "core/static_manager.h"
#include "sim/match_fingerprint.h"
#include "sim/recorded_matches.h"

namespace {

void BM_QuickMatchVersusRealTime(benchmark::State& state) {
    bench::TempDir dir;
    // Against wall-clock time, and against the thread's CPU time (steadier on a busy machine).
    std::vector<double> speedups, cpuSpeedups;
    double worstFrame = 0.0, worstPlayWall = 0.0, worstQuietWall = 0.0;
    long frames = 0;
    for (auto _ : state) {
        for (const RecordedMatch& recorded : kRecordedMatches) {
            // The random bot's plain matches: the ones a player's session looks like.
            if (std::string(recorded.bot) != "random" || recorded.fastScale) continue;
            QuickMatchOptions options;
            options.seed = recorded.seed;
            options.bot = "random";
            options.dataDir = dir.path();
            double frameStart = -1.0;
            double seedWorst = 0.0, seedPlayWall = 0.0, seedQuietWall = 0.0;
            std::chrono::steady_clock::time_point wallStart;
            // Whether the frame being timed began with a delivery running.
            bool inPlay = false;
            // The first frame is timed from the end of the scene load, not from the start.
            // One read of each clock a frame, the end of one frame being the start of the next:
            // reading the thread's CPU clock is a system call of about 0.4 us, and a frame of
            // the match takes about 6 us, so a second read would add its own cost to the total.
            options.afterFrame = [&] {
                double now = bench::ThreadCpuSeconds();
                auto wallNow = std::chrono::steady_clock::now();
                if (frameStart >= 0.0) {
                    seedWorst = std::max(seedWorst, now - frameStart);
                    double wallFrame = std::chrono::duration<double>(wallNow - wallStart).count();
                    double& worst = inPlay ? seedPlayWall : seedQuietWall;
                    worst = std::max(worst, wallFrame);
                }
                inPlay = StaticManager::isPaused == kRunning;
                frameStart = now;
                wallStart = wallNow;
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
            std::printf(
                "seed %u: result %s%s, %.0fx real time (%.0fx by CPU time), worst frame %.3f ms CPU, "
                "%.3f ms wall in play, %.3f ms wall between deliveries\n",
                recorded.seed, fingerprint.c_str(), note.c_str(), result.realSeconds / wall, result.realSeconds / cpu,
                seedWorst * 1e3, seedPlayWall * 1e3, seedQuietWall * 1e3);
            if (!same) {
                bench::Fail();
                state.SkipWithError("a seed's result changed");
                return;
            }
            speedups.push_back(result.realSeconds / wall);
            cpuSpeedups.push_back(result.realSeconds / cpu);
            worstFrame = std::max(worstFrame, seedWorst);
            worstPlayWall = std::max(worstPlayWall, seedPlayWall);
            worstQuietWall = std::max(worstQuietWall, seedQuietWall);
            frames += result.frames;
        }
    }
    state.counters["x_realtime_median"] = bench::Quantile(speedups, 0.5);
    state.counters["x_realtime_cpu_median"] = bench::Quantile(cpuSpeedups, 0.5);
    state.counters["worst_frame_ms"] = worstFrame * 1e3;
    state.counters["worst_play_frame_wall_ms"] = worstPlayWall * 1e3;
    state.counters["worst_quiet_frame_wall_ms"] = worstQuietWall * 1e3;
    state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_QuickMatchVersusRealTime)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
