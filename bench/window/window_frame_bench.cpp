// The windowed game's frame costs under Mesa's software GL (no display needed: SDL's offscreen
// driver). For the "Game" scene at 1280x720, quality 2: our CPU time per frame (update plus the
// GL commands we issue, without waiting for the driver) and the whole frame until the driver has
// finished drawing it. And the time from starting `cricket` to its first drawn frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <sys/resource.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../bench_support.h"
#include "core/ball.h"
#include "core/game_manager.h"
#include "core/point.h"
#include "core/static_manager.h"
#include "engine/backends/quality_probe.h"
#include "engine/backends/sdl/sdl_backend.h"
#include "engine/engine.h"
#include "engine/runtime/runtime.h"
#include "render/gl.h"
#include "scenes/match_hud.h"
#include "scenes/scenes.h"

using namespace engine;

namespace {

constexpr Vec2 kNeutralTap{960.0f, 1040.0f};

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// User and system CPU of the finished child processes so far.
double ChildrenCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The "Game" scene in a hidden window at one quality level, drawing into an offscreen target of
// the window's size, with deliveries started and every other one hit.
class GameFrames {
public:
    // `level`: a quality level, or below 0 the lowest with the scene drawn smaller still.
    explicit GameFrames(int level, int width = 1280, int height = 720)
        : backend_(Def()), width_(width), height_(height) {
        SurfaceDef surface;
        surface.width = width_;
        surface.height = height_;
        if (!backend_.CreateSurface(surface, error_)) return;
        EngineConfig config;
        config.dataPath = dir_.path();
        config.seed = 11;
        config.echoLog = false;
        engine_ = std::make_unique<Engine>(config, backend_);
        backend_.Attach(engine_->context());
        scenes::RegisterGameScenes(engine_->runtime());
        StaticManager::ResetToDefaults();
        StaticManager::selectedTeam = "Bayside Comets";
        engine_->runtime().LoadSceneNow("Game");
        ApplyProbeLevel(engine_->render(), level);
        // Stored as the window's back buffer is (colour only, in its byte order), so the copy
        // onto it costs what it does in the window.
        render::glGenFramebuffers(1, &fbo_);
        render::glGenTextures(1, &color_);
        render::glBindTexture(GL_TEXTURE_2D, color_);
        render::AllocateScreenTexture(width_, height_);
        render::glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        render::glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
        backend_.glRenderer().SetTarget(target());
    }
    ~GameFrames() {
        if (!engine_) return;
        render::glDeleteFramebuffers(1, &fbo_);
        render::glDeleteTextures(1, &color_);
    }
    const std::string& error() const { return error_; }
    bool ready() const { return engine_ != nullptr; }
    render::FrameTarget target() const { return {fbo_, width_, height_}; }
    render::GlRenderer& renderer() { return backend_.glRenderer(); }
    int deliveries() const { return deliveries_; }

    // Plays the scene's input for the coming frame, as a player would.
    void Play() {
        if (StaticManager::isPaused == kWaitingForTap) {
            engine_->input().QueuePointerDown(kNeutralTap);
            engine_->input().QueuePointerUp(kNeutralTap);
            ++deliveries_;
            pressed_ = false;
        }
        Ball* ball = StaticManager::gameManager->ball;
        if (!pressed_ && deliveries_ % 2 == 0 && ball->point == Point::Four && !ball->isHit) {
            engine_->input().QueuePointerDown({1710, 870});
            engine_->input().QueuePointerUp({1710, 870});
            pressed_ = true;
        }
    }
    void Frame() {
        engine_->Frame(1.0 / 60.0);
        backend_.FinishFrame(target());
    }
    // The window's events and sound first, as a frame of the game runs them.
    void FrameWithEvents() {
        backend_.PollEvents(engine_->input());
        backend_.glRenderer().SetTarget(target());
        Frame();
    }

private:
    static SdlBackendDef Def() {
        SdlBackendDef def;
        def.hidden = true;
        def.vsync = false;
        return def;
    }
    SdlBackend backend_;
    int width_, height_;
    std::string error_;
    bench::TempDir dir_;
    std::unique_ptr<Engine> engine_;
    unsigned fbo_ = 0, color_ = 0;
    int deliveries_ = 0;
    bool pressed_ = false;
};

// The first frames build the GL objects and warm the driver's caches.
constexpr long kWarmFrames = 30;

// Arguments: quality, then the target's width and height.
void BM_WindowGameFrame(benchmark::State& state) {
    GameFrames game(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                    static_cast<int>(state.range(2)));
    if (!game.ready()) {
        state.SkipWithError(game.error().c_str());
        return;
    }
    std::vector<double> cpu, whole, ourRender, allThreads, uiRepaint;
    long frame = 0;
    for (auto _ : state) {
        game.Play();
        const auto wallStart = std::chrono::steady_clock::now();
        const double cpuStart = bench::ThreadCpuSeconds();
        const double processStart = ProcessCpuSeconds();
        game.Frame();
        const double mainThread = bench::ThreadCpuSeconds() - cpuStart;
        const auto& stats = game.renderer().stats();
        render::glFinish();
        const double all = Seconds(std::chrono::steady_clock::now() - wallStart);
        if (++frame > kWarmFrames) {
            cpu.push_back(mainThread);
            whole.push_back(all);
            ourRender.push_back(stats.gatherSeconds + stats.layoutSeconds);
            allThreads.push_back(ProcessCpuSeconds() - processStart);
            uiRepaint.push_back(static_cast<double>(stats.uiRepaintedPixels));
        }
    }
    // The main thread's CPU includes the software driver's own geometry work, which Mesa's
    // llvmpipe runs on the calling thread; gather and layout are ours alone. The CPU of all
    // threads is the driver's whole work, which a busy machine stretches less than wall time.
    state.counters["main_thread_cpu_median_ms"] = bench::Quantile(cpu, 0.5) * 1e3;
    state.counters["main_thread_cpu_p99_ms"] = bench::Quantile(cpu, 0.99) * 1e3;
    state.counters["gather_layout_median_ms"] = bench::Quantile(ourRender, 0.5) * 1e3;
    state.counters["all_threads_cpu_median_ms"] = bench::Quantile(allThreads, 0.5) * 1e3;
    state.counters["whole_frame_median_ms"] = bench::Quantile(whole, 0.5) * 1e3;
    state.counters["whole_frame_p99_ms"] = bench::Quantile(whole, 0.99) * 1e3;
    state.counters["draw_calls"] = game.renderer().stats().drawCalls;
    // The widget layer's pixels painted anew, over all frames: 0 while no widget changes.
    double repainted = 0.0;
    for (double p : uiRepaint) repainted += p;
    state.counters["ui_repainted_pixels_mean"] = uiRepaint.empty() ? 0.0 : repainted / static_cast<double>(uiRepaint.size());
    state.counters["instances"] = game.renderer().stats().instances;
    state.counters["deliveries"] = game.deliveries();
}
// At 1280x720 and 1920x1080, each quality level and the scene drawn at half and a third of the
// resolution; and a phone's 844x390 screen at pixel ratio 3 at the lowest levels.
void FrameSizes(benchmark::internal::Benchmark* b) {
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}})
        for (int level = 2; level >= kLowestProbeLevel; --level) b->Args({level, w, h});
    for (int level = 0; level >= kLowestProbeLevel; --level) b->Args({level, 2532, 1170});
}
BENCHMARK(BM_WindowGameFrame)->Apply(FrameSizes)->Iterations(300)->Unit(benchmark::kMillisecond);

// Heap allocations in the frames of deliveries after the first few, the window's whole path: its
// events and sound, the update, the renderer's gather, draw and overlay. Any fails the run; with
// CRICKET_BENCH_ALLOC_TRACE=1 each prints its call stack.
void BM_WindowPlayAllocations(benchmark::State& state) {
    GameFrames game(0);
    if (!game.ready()) {
        state.SkipWithError(game.error().c_str());
        return;
    }
    constexpr int kWarmUpDeliveries = 3;
    long frames = 0, allocatingFrames = 0;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        game.Play();
        const bool counted = StaticManager::isPaused == kRunning && game.deliveries() > kWarmUpDeliveries;
        bench::TraceAllocations(counted);
        const std::uint64_t before = bench::Allocations();
        game.FrameWithEvents();
        const std::uint64_t made = bench::Allocations() - before;
        bench::TraceAllocations(false);
        if (!counted) continue;
        ++frames;
        allocations += made;
        allocatingFrames += made > 0;
    }
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["allocating_frames"] = static_cast<double>(allocatingFrames);
    state.counters["allocs_per_frame"] = frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
    state.counters["deliveries"] = game.deliveries();
    if (allocatingFrames > 0) state.SkipWithError("a frame of play allocated");
}
BENCHMARK(BM_WindowPlayAllocations)->Iterations(3000)->Unit(benchmark::kMillisecond);

// Where a frame's time goes: the renderer waits for the driver after each pass and times it.
// The waits cost some overlap, so the passes add up to a little more than a whole frame. Run with
// LP_NUM_THREADS=0 the CPU figures are each pass's whole work, steady on a busy machine.
void BM_WindowGamePasses(benchmark::State& state) {
    GameFrames game(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                    static_cast<int>(state.range(2)));
    if (!game.ready()) {
        state.SkipWithError(game.error().c_str());
        return;
    }
    game.renderer().SetPassTiming(true);
    static const char* const kNames[render::kRenderPassCount] = {"shadow", "opaque", "sky",
                                                                 "transparent", "resolve", "ui"};
    std::vector<double> passes[render::kRenderPassCount], cpu[render::kRenderPassCount];
    double covered = 0.0;
    long frame = 0;
    for (auto _ : state) {
        game.Play();
        game.Frame();
        if (++frame > kWarmFrames) {
            covered += static_cast<double>(game.renderer().stats().uiCoveredPixels);
            for (int p = 0; p < render::kRenderPassCount; ++p)
            {
                passes[p].push_back(game.renderer().stats().passSeconds[p]);
                cpu[p].push_back(game.renderer().stats().passCpuSeconds[p]);
            }
        }
    }
    for (int p = 0; p < render::kRenderPassCount; ++p)
    {
        state.counters[std::string(kNames[p]) + "_median_ms"] = bench::Quantile(passes[p], 0.5) * 1e3;
        state.counters[std::string(kNames[p]) + "_cpu_median_ms"] = bench::Quantile(cpu[p], 0.5) * 1e3;
    }
    // What the widget layer costs is nearly all in the pixels it is put over.
    const long counted = frame - kWarmFrames;
    state.counters["ui_covered_pixels_mean"] = counted > 0 ? covered / static_cast<double>(counted) : 0.0;
}
BENCHMARK(BM_WindowGamePasses)->Apply(FrameSizes)->Iterations(200)->Unit(benchmark::kMillisecond);

// The whole process: SDL, GL context, shaders, font atlases, the menu scene, one frame drawn and
// written out. The PNG encoding is included, so the figure is an upper bound.
void BM_StartToFirstFrame(benchmark::State& state) {
    bench::TempDir dir;
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(CRICKET_BINARY) + " --screenshot " +
                            dir.path() + "first.png --scene Menu --frames 0 --data-dir " + dir.path() + " >/dev/null 2>&1";
    std::vector<double> times, cpu;
    for (auto _ : state) {
        const double cpuStart = ChildrenCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        int code = std::system(cmd.c_str());
        times.push_back(Seconds(std::chrono::steady_clock::now() - start));
        cpu.push_back(ChildrenCpuSeconds() - cpuStart);
        if (code != 0) {
            state.SkipWithError("cricket --screenshot failed");
            return;
        }
    }
    state.counters["median_ms"] = bench::Quantile(times, 0.5) * 1e3;
    state.counters["worst_ms"] = bench::Quantile(times, 1.0) * 1e3;
    // The CPU the process used, all its threads: what the start costs where no other program
    // competes for the cores.
    state.counters["cpu_median_ms"] = bench::Quantile(cpu, 0.5) * 1e3;
}
BENCHMARK(BM_StartToFirstFrame)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
