// The windowed game's frame costs under Mesa's software GL (no display needed: SDL's offscreen
// driver). For the "Game" scene at 1280x720, quality 2: our CPU time per frame (update plus the
// GL commands we issue, without waiting for the driver) and the whole frame until the driver has
// finished drawing it. And the time from starting `cricket` to its first drawn frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "../bench_support.h"
#include "core/ball.h"
#include "core/game_manager.h"
#include "core/point.h"
#include "core/static_manager.h"
#include "engine/backends/sdl/sdl_backend.h"
#include "engine/engine.h"
#include "engine/runtime/runtime.h"
#include "render/gl.h"
#include "scenes/match_hud.h"
#include "scenes/scenes.h"

using namespace engine;

namespace {

constexpr Vec2 kNeutralTap{960.0f, 1040.0f};
constexpr int kWidth = 1280, kHeight = 720;

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_WindowGameFrame(benchmark::State& state) {
    SdlBackendDef def;
    def.hidden = true;
    def.vsync = false;
    SdlBackend backend(def);
    std::string error;
    SurfaceDef surface;
    surface.width = kWidth;
    surface.height = kHeight;
    if (!backend.CreateSurface(surface, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    bench::TempDir dir;
    EngineConfig config;
    config.dataPath = dir.path();
    config.seed = 11;
    config.echoLog = false;
    Engine engine(config, backend);
    backend.Attach(engine.context());
    scenes::RegisterGameScenes(engine.runtime());
    StaticManager::ResetToDefaults();
    StaticManager::selectedTeam = "Bayside Comets";
    engine.runtime().LoadSceneNow("Game");
    engine.render().SetQualityLevel(static_cast<int>(state.range(0)));

    unsigned fbo = 0, color = 0;
    render::glGenFramebuffers(1, &fbo);
    render::glGenRenderbuffers(1, &color);
    render::glBindRenderbuffer(GL_RENDERBUFFER, color);
    render::glRenderbufferStorageMultisample(GL_RENDERBUFFER, 0, GL_RGBA8, kWidth, kHeight);
    render::glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    render::glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    const render::FrameTarget target{fbo, kWidth, kHeight};
    backend.glRenderer().SetTarget(target);

    std::vector<double> cpu, whole, ourRender;
    int deliveries = 0;
    bool pressed = false;
    long frame = 0;
    for (auto _ : state) {
        if (StaticManager::isPaused == kWaitingForTap) {
            engine.input().QueuePointerDown(kNeutralTap);
            engine.input().QueuePointerUp(kNeutralTap);
            ++deliveries;
            pressed = false;
        }
        Ball* ball = StaticManager::gameManager->ball;
        if (!pressed && deliveries % 2 == 0 && ball->point == Point::Four && !ball->isHit) {
            engine.input().QueuePointerDown({1710, 870});
            engine.input().QueuePointerUp({1710, 870});
            pressed = true;
        }
        const auto wallStart = std::chrono::steady_clock::now();
        const double cpuStart = bench::ThreadCpuSeconds();
        engine.Frame(1.0 / 60.0);
        backend.FinishFrame(target);
        const double mainThread = bench::ThreadCpuSeconds() - cpuStart;
        const auto& stats = backend.glRenderer().stats();
        render::glFinish();
        const double all = Seconds(std::chrono::steady_clock::now() - wallStart);
        // The first frames build the GL objects and warm the driver's caches.
        if (++frame > 30) {
            cpu.push_back(mainThread);
            whole.push_back(all);
            ourRender.push_back(stats.gatherSeconds + stats.layoutSeconds);
        }
    }
    // The main thread's CPU includes the software driver's own geometry work, which Mesa's
    // llvmpipe runs on the calling thread; gather and layout are ours alone.
    state.counters["main_thread_cpu_median_ms"] = bench::Quantile(cpu, 0.5) * 1e3;
    state.counters["main_thread_cpu_p99_ms"] = bench::Quantile(cpu, 0.99) * 1e3;
    state.counters["gather_layout_median_ms"] = bench::Quantile(ourRender, 0.5) * 1e3;
    state.counters["whole_frame_median_ms"] = bench::Quantile(whole, 0.5) * 1e3;
    state.counters["whole_frame_p99_ms"] = bench::Quantile(whole, 0.99) * 1e3;
    state.counters["draw_calls"] = backend.glRenderer().stats().drawCalls;
    state.counters["instances"] = backend.glRenderer().stats().instances;
    state.counters["deliveries"] = deliveries;
    render::glDeleteFramebuffers(1, &fbo);
    render::glDeleteRenderbuffers(1, &color);
}
BENCHMARK(BM_WindowGameFrame)->Arg(2)->Arg(1)->Arg(0)->Iterations(600)->Unit(benchmark::kMillisecond);

// The whole process: SDL, GL context, shaders, font atlases, the menu scene, one frame drawn and
// written out. The PNG encoding is included, so the figure is an upper bound.
void BM_StartToFirstFrame(benchmark::State& state) {
    bench::TempDir dir;
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(CRICKET_BINARY) + " --screenshot " +
                            dir.path() + "first.png --scene Menu --frames 0 --data-dir " + dir.path() + " >/dev/null 2>&1";
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        int code = std::system(cmd.c_str());
        times.push_back(Seconds(std::chrono::steady_clock::now() - start));
        if (code != 0) {
            state.SkipWithError("cricket --screenshot failed");
            return;
        }
    }
    state.counters["median_ms"] = bench::Quantile(times, 0.5) * 1e3;
    state.counters["worst_ms"] = bench::Quantile(times, 1.0) * 1e3;
}
BENCHMARK(BM_StartToFirstFrame)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
