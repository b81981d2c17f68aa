// Frames of the real "Game" scene during deliveries: the CPU time of each frame (median and 99th
// percentile), the heap allocations made in frames of steady play, and whether the preference
// file was written in any of them. Either fails the run: an allocation is a possible hitch, and
// on a real disk that write can take milliseconds.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench_support.h"
#include "core/ball.h"
#include "core/game_manager.h"
#include "core/point.h"
#include "core/static_manager.h"
#include "engine/backends/headless/headless_app.h"
#include "engine/physics/bullet_memory.h"
#include "engine/runtime/runtime.h"
#include "scenes/match_hud.h"
#include "scenes/scenes.h"

using namespace engine;

namespace {

// No control lies under it: a tap here only starts a delivery.
constexpr Vec2 kNeutralTap{960.0f, 1040.0f};
// Deliveries before the figures count: the first ones fill every cache and pool.
constexpr int kWarmUpDeliveries = 3;
constexpr long kFrames = 20000;

// Which file the preference store's path names now: every save replaces it with a new one.
struct FileIdentity {
    ino_t inode = 0;
    timespec modified{};
    bool operator!=(const FileIdentity& o) const {
        return inode != o.inode || modified.tv_sec != o.modified.tv_sec || modified.tv_nsec != o.modified.tv_nsec;
    }
};

FileIdentity Identify(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return {};
    return {st.st_ino, st.st_mtim};
}

void BM_GameSceneDeliveryFrames(benchmark::State& state) {
    bench::TempDir dir;
    HeadlessApp app(EngineConfig{dir.path(), 11, false});
    scenes::RegisterGameScenes(app.engine().runtime());
    auto load = [&] {
        StaticManager::ResetToDefaults();
        StaticManager::selectedTeam = "Bayside Comets";
        app.LoadScene(scenes::kGameScene);
    };
    load();

    std::vector<double> cpu;
    cpu.reserve(static_cast<size_t>(kFrames));
    std::uint64_t steadyAllocations = 0, worstAllocations = 0;
    // Bullet's requests, served by its pool: heap allocations only when the pool runs short.
    std::size_t bulletRequests = 0;
    long steadyFrames = 0, allocatingFrames = 0, savingFrames = 0;
    const std::string prefsFile = dir.path() + "prefs.json";
    int deliveries = 0;
    bool pressed = false;
    for (auto _ : state) {
        if (StaticManager::isPaused == kMatchOver) load();
        if (StaticManager::isPaused == kWaitingForTap) {
            app.Tap(kNeutralTap);
            ++deliveries;
            pressed = false;
        }
        // Every other delivery is hit for four; the others knock the stumps over.
        Ball* ball = StaticManager::gameManager->ball;
        if (!pressed && deliveries % 2 == 0 && ball->point == Point::Four && !ball->isHit)
            pressed = app.Click(scenes::kRightHitButtonPath);
        bool running = StaticManager::isPaused == kRunning;
        FileIdentity prefsBefore = Identify(prefsFile);
        bench::TraceAllocations(running && deliveries > kWarmUpDeliveries);
        std::uint64_t allocationsBefore = bench::Allocations();
        std::size_t bulletBefore = BulletPoolUse().requests;
        double start = bench::ThreadCpuSeconds();
        app.Step();
        double elapsed = bench::ThreadCpuSeconds() - start;
        std::uint64_t allocations = bench::Allocations() - allocationsBefore;
        std::size_t bulletServed = BulletPoolUse().requests - bulletBefore;
        bench::TraceAllocations(false);
        // Any frame of a delivery, the warm-up ones too, from the tap to the frame showing its result.
        if (running && Identify(prefsFile) != prefsBefore) ++savingFrames;
        if (!running || deliveries <= kWarmUpDeliveries) continue;
        cpu.push_back(elapsed);
        ++steadyFrames;
        steadyAllocations += allocations;
        bulletRequests += bulletServed;
        allocatingFrames += allocations > 0;
        worstAllocations = std::max(worstAllocations, allocations);
    }
    state.counters["median_us"] = bench::Quantile(cpu, 0.5) * 1e6;
    state.counters["p99_us"] = bench::Quantile(cpu, 0.99) * 1e6;
    state.counters["worst_us"] = bench::Quantile(cpu, 1.0) * 1e6;
    state.counters["deliveries"] = deliveries;
    state.counters["saves_in_delivery_frames"] = static_cast<double>(savingFrames);
    if (savingFrames > 0) {
        bench::Fail();
        state.SkipWithError("the preference file was written in a frame of a delivery");
    }
    state.counters["allocs_per_frame"] =
        steadyFrames ? static_cast<double>(steadyAllocations) / static_cast<double>(steadyFrames) : 0.0;
    state.counters["allocs_worst_frame"] = static_cast<double>(worstAllocations);
    state.counters["bullet_pool_requests_per_frame"] =
        steadyFrames ? static_cast<double>(bulletRequests) / static_cast<double>(steadyFrames) : 0.0;
    state.counters["allocating_frames"] = static_cast<double>(allocatingFrames);
    state.counters["allocating_frames_pct"] =
        steadyFrames ? 100.0 * static_cast<double>(allocatingFrames) / static_cast<double>(steadyFrames) : 0.0;
    // A frame of steady play that allocates fails the run; its figures stay in the report.
    if (allocatingFrames > 0) {
        bench::Fail();
        std::fprintf(
            stderr,
            "BM_GameSceneDeliveryFrames: %ld of %ld frames after the warm-up allocated (worst %llu); "
            "CRICKET_BENCH_ALLOC_TRACE=1 shows where\n",
            allocatingFrames, steadyFrames, static_cast<unsigned long long>(worstAllocations));
    }
}
BENCHMARK(BM_GameSceneDeliveryFrames)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

}  // namespace
