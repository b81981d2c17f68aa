#include "app/window_app.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <vector>

#include "core/static_manager.h"
#include "engine/ads/simulated_ads.h"
#include "engine/audio/mixer_audio.h"
#include "engine/backends/sdl/sdl_window.h"
#include "engine/backends/window_input.h"
#include "engine/engine.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui_system_impl.h"
#include "render/gl.h"
#include "render/renderer.h"
#include "render/screenshot.h"
#include "scenes/match_hud.h"
#include "scenes/scenes.h"

using namespace engine;

namespace {

WindowInputConfig GameInputConfig() {
    WindowInputConfig config;
    config.bindings = {
        {{WindowKey::Left, WindowKey::A}, {scenes::kLeftHitButtonPath}},
        {{WindowKey::Right, WindowKey::D}, {scenes::kRightHitButtonPath}},
        // Escape closes the pause panel again; P and Escape open it during a match.
        {{WindowKey::Escape}, {scenes::kContinueButtonPath, scenes::kPauseButtonPath}},
        {{WindowKey::P}, {scenes::kPauseButtonPath, scenes::kContinueButtonPath}},
    };
    return config;
}

render::AdsOverlay AdsOf(Engine& engine, bool show) {
    render::AdsOverlay ads;
    if (!show) return ads;
    const SimulatedAds& service = engine.ads();
    ads.bannerVisible = service.bannerVisible();
    ads.bannerNetwork = AdNetworkName(service.bannerShown());
    ads.interstitialNetwork = service.overlay();
    return ads;
}

std::unique_ptr<render::Renderer> StartRenderer(std::string& error) {
    if (!render::LoadGl(&SdlWindow::GetProcAddress, error)) {
        error = "the GL driver lacks " + error;
        return nullptr;
    }
    return render::Renderer::Create(render::GlslTarget::Desktop330, error);
}

// The match scenes wait for a tap; a screenshot taps once so a delivery is in flight.
bool WantsTap(const std::string& scene) { return scene == "Game" || scene == "Challenges"; }

}  // namespace

int RunWindow(const WindowOptions& options) {
    std::string error;
    SdlWindowDef def;
    def.width = options.width;
    def.height = options.height;
    std::unique_ptr<SdlWindow> window = SdlWindow::Open(def, false, error);
    if (!window) {
        std::cerr << "cricket: " << error << ". Play headless instead: cricket sim quick --bot perfect\n";
        return 1;
    }
    std::unique_ptr<render::Renderer> renderer = StartRenderer(error);
    if (!renderer) {
        std::cerr << "cricket: " << error << "\n";
        return 1;
    }
    renderer->SetDebugLines(options.debugLines);

    EngineConfig config;
    config.dataPath = options.dataDir;
    config.seed = options.seed;
    Engine engine(config);
    engine.log().SetEcho(true, options.verbose);
    MixerAudio mixer;
    window->OpenAudio(mixer);
    scenes::RegisterGameScenes(engine.runtime());
    StaticManager::ResetToDefaults();
    engine.runtime().LoadSceneNow("Menu");

    WindowInput input(GameInputConfig());
    render::PointerState pointer;
    bool quit = false;
    SdlWindow::Handlers handlers;
    handlers.pointerDown = [&](Vec2 p) {
        input.PointerDown(engine.input(), p);
        pointer.position = input.viewport().ToReference(p);
        pointer.held = true;
    };
    handlers.pointerUp = [&](Vec2 p) {
        input.PointerUp(engine.input(), p);
        pointer.held = false;
    };
    handlers.pointerMove = [&](Vec2 p) { pointer.position = input.viewport().ToReference(p); };
    handlers.keyDown = [&](WindowKey key) {
        if (input.KeyDown(engine.input(), engine.runtime().ActiveScene(), engine.ui(), key)) quit = true;
    };
    handlers.keyUp = [&](WindowKey key) { input.KeyUp(engine.input(), key); };
    handlers.quit = [&] { quit = true; };

    int reported = 0;
    double last = window->Now();
    // One call per displayed frame; a browser would call the same body from its frame callback.
    auto frame = [&]() -> bool {
        const double now = window->Now();
        // A stall (a dragged window, a breakpoint) must not fast-forward the match.
        const double delta = std::clamp(now - last, 0.0, 0.1);
        last = now;
        const int width = window->drawableWidth(), height = window->drawableHeight();
        input.SetViewport(ReferenceViewport::Fit(static_cast<float>(width), static_cast<float>(height)));
        window->PollEvents(handlers);
        engine.Frame(delta);
        if (StaticManager::numOfPlayedBalls != reported) {
            reported = StaticManager::numOfPlayedBalls;
            if (reported > 0) engine.log().Info("delivery reported: " + std::to_string(reported) + " played");
        }
        window->PumpAudio(mixer, delta);
        renderer->RenderFrame(engine.runtime().ActiveScene(), engine.render(), {0, width, height}, pointer,
                              AdsOf(engine, options.showAds));
        window->Present();
        return !quit;
    };
    while (frame()) {
    }
    engine.Shutdown();
    return 0;
}

int RunScreenshot(const ScreenshotOptions& options) {
    std::string error;
    SdlWindowDef def;
    def.width = options.width;
    def.height = options.height;
    def.hidden = true;
    def.vsync = false;
    std::unique_ptr<SdlWindow> window = SdlWindow::Open(def, true, error);
    if (!window) {
        std::cerr << "cricket: " << error << "\n";
        return 1;
    }
    std::unique_ptr<render::Renderer> renderer = StartRenderer(error);
    if (!renderer) {
        std::cerr << "cricket: " << error << "\n";
        return 1;
    }
    renderer->SetDebugLines(options.debugLines);

    std::string dataDir = options.dataDir;
    std::filesystem::path scratch;
    if (dataDir.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "cricket-shot-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (!mkdtemp(buffer.data())) {
            std::cerr << "cricket: cannot make a temporary data directory\n";
            return 1;
        }
        scratch = buffer.data();
        dataDir = scratch.string() + "/";
    }
    int code = 0;
    {
        EngineConfig config;
        config.dataPath = dataDir;
        config.seed = options.seed;
        Engine engine(config);
        scenes::RegisterGameScenes(engine.runtime());
        if (!engine.runtime().HasScene(options.scene)) {
            std::cerr << "cricket: no scene named \"" << options.scene << "\"\n";
            code = 2;
        } else {
            StaticManager::ResetToDefaults();
            engine.runtime().LoadSceneNow(options.scene);
            const int frames = options.frames >= 0 ? options.frames : (WantsTap(options.scene) ? 150 : 30);
            for (int i = 0; i < frames; ++i) {
                if (i == 1 && WantsTap(options.scene)) {
                    Vec2 p = WindowInput::EmptyGround(engine.ui());
                    engine.input().QueuePointerDown(p);
                    engine.input().QueuePointerUp(p);
                }
                engine.Frame(1.0 / 60.0);
            }
            std::vector<unsigned char> pixels =
                render::CaptureFrame(*renderer, engine.runtime().ActiveScene(), engine.render(), options.width,
                                     options.height, AdsOf(engine, options.showAds));
            if (!render::WritePng(options.file, options.width, options.height, pixels)) {
                std::cerr << "cricket: cannot write " << options.file << "\n";
                code = 1;
            }
        }
    }
    if (!scratch.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(scratch, ignored);
    }
    return code;
}
