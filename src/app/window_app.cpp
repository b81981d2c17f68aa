#include "app/window_app.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <vector>

#include "core/game_manager.h"
#include "core/static_manager.h"
#include "engine/backends/quality_probe.h"
#include "engine/backends/sdl/sdl_backend.h"
#include "engine/backends/window_input.h"
#include "engine/engine.h"
#include "engine/prefs/prefs_store.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui_system_impl.h"
#include "modes/match_code.h"
#include "modes/team_db.h"
#include "render/screenshot.h"
#include "scenes/scene_keys.h"
#include "scenes/scenes.h"
#include "scenes/sound_bank.h"
#include "sim/bot_batter.h"

using namespace engine;

namespace {

// The match scenes wait for a tap; a screenshot taps once so a delivery is in flight.
bool WantsTap(const std::string& scene) { return scene == "Game" || scene == "Challenges"; }

// Frames a screenshot runs by default: in a match, until the ball is on its way to the bat.
int DefaultFrames(const std::string& scene) { return WantsTap(scene) ? 150 : 30; }

// The backend of the window and of the screenshot: the game's controls, the ads and the debug
// lines as asked.
SdlBackendDef GameBackendDef(bool showAds, bool debugLines, bool dev = false) {
    SdlBackendDef def;
    def.input = scenes::SceneKeys(dev);
    def.showAds = showAds;
    def.debugLines = debugLines;
    return def;
}

// False, with `error` set, when the surface cannot be made (no display, no GL).
bool CreateSurface(SdlBackend& backend, int width, int height, std::string& error) {
    SurfaceDef surface;
    surface.width = width;
    surface.height = height;
    return backend.CreateSurface(surface, error);
}

// Taps the widget at `path` when it is showing in the active scene; false when it is not.
bool TapWidget(Engine& engine, const std::string& path) {
    SceneObject* widget = engine.runtime().ActiveScene().FindPath(path);
    if (!widget || !widget->activeInHierarchy()) return false;
    auto* rect = widget->GetComponent<RectTransform>();
    if (!rect) return false;
    Vec2 p = rect->ScreenRect().Center();
    engine.input().QueuePointerDown(p);
    engine.input().QueuePointerUp(p);
    return true;
}

}  // namespace

int RunWindow(const WindowOptions& options) {
    // The menu's music and clicks are ready by the time its scene is built.
    scenes::SynthesiseSoundsAhead();
    SdlBackend backend(GameBackendDef(options.showAds, options.debugLines, options.dev));
    std::string error;
    if (!CreateSurface(backend, options.width, options.height, error)) {
        std::cerr << "cricket: " << error << ". Play headless instead: cricket sim quick --bot perfect\n";
        return 1;
    }
    EngineConfig config;
    config.dataPath = options.dataDir;
    const unsigned launchSeed = options.seed ? *options.seed : ClockMatchSeed();
    config.seed = launchSeed;
    Engine engine(config, backend);
    engine.log().SetEcho(true, options.verbose);
    backend.Attach(engine.context());
    scenes::RegisterGameScenes(engine.runtime());
    StaticManager::ResetToDefaults();
    SeedMatchesFrom(launchSeed);
    // A player who has never batted starts with the lesson (skippable); everyone else at the menu.
    engine.render().SetSceneScaleCap(StoredSceneScale(engine.prefs()));
    engine.runtime().LoadSceneNow(scenes::LaunchScene(engine.prefs()));
    // A first start measures how fast the title's stadium and the first match draw, and keeps
    // the best quality that holds 60 frames a second, up to the top one; a machine too slow for
    // the lowest draws the scene smaller still.
    QualityProbeDef probeDef;
    probeDef.topLevel = 2;
    probeDef.bottomLevel = kLowestProbeLevel;
    FirstRunQuality quality(engine, probeDef, {"Menu", "Game", "Challenges"});
    const auto started = std::chrono::steady_clock::now();

    int reported = 0;
    std::string sceneName;
    // One call per displayed frame; a browser would call the same body from its frame callback.
    auto frame = [&]() -> bool {
        if (!engine.RunFrame()) return false;
        quality.Frame(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
        if (engine.runtime().ActiveSceneName() != sceneName) {
            sceneName = engine.runtime().ActiveSceneName();
            engine.log().Info("scene: " + sceneName);
        }
        if (StaticManager::numOfPlayedBalls != reported) {
            reported = StaticManager::numOfPlayedBalls;
            if (reported > 0) engine.log().Info("delivery reported: " + std::to_string(reported) + " played");
        }
        return true;
    };
    while (frame()) {
    }
    engine.Shutdown();
    return 0;
}

int RunScreenshot(const ScreenshotOptions& options) {
    std::optional<Bot> bot;
    if (!options.bot.empty()) {
        std::string error;
        bot = Bot::Parse(options.bot, static_cast<unsigned>(options.seed), error);
        if (!bot) {
            std::cerr << "cricket: " << error << "\n";
            return 2;
        }
        if (!WantsTap(options.scene)) {
            std::cerr << "cricket: --bot plays deliveries, in the scenes Game and Challenges only\n";
            return 2;
        }
    }
    SdlBackendDef def = GameBackendDef(options.showAds, options.debugLines);
    def.hidden = true;
    def.vsync = false;
    SdlBackend backend(def);
    std::string error;
    if (!CreateSurface(backend, options.width, options.height, error)) {
        std::cerr << "cricket: " << error << "\n";
        return 1;
    }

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
        Engine engine(config, backend);
        engine.log().SetEcho(true, options.verbose);
        backend.Attach(engine.context());
        scenes::RegisterGameScenes(engine.runtime());
        if (!engine.runtime().HasScene(options.scene)) {
            std::cerr << "cricket: no scene named \"" << options.scene << "\"\n";
            code = 2;
        } else {
            StaticManager::ResetToDefaults();
            StaticManager::nextMatchSeed = static_cast<unsigned>(options.seed);
            // As if chosen at the menu: the first side of the roster bats.
            StaticManager::selectedTeam = TeamDb().teams.front().teamName;
            // A quality asked for is chosen as in the settings, so the menu's dropdown shows it too;
            // the saved choice is put back afterwards.
            const bool hadQuality = engine.prefs().HasKey("Quality");
            const int savedQuality = engine.prefs().GetInt("Quality", 0);
            if (options.quality >= 0) engine.prefs().SetInt("Quality", options.quality);
            // The quality the menu would have applied from the settings.
            engine.render().SetQualityLevel(engine.prefs().GetInt("Quality", 0));
            engine.render().SetSceneScaleCap(options.sceneScale > 0 ? static_cast<float>(options.sceneScale) / 100.0f
                                                                     : StoredSceneScale(engine.prefs()));
            engine.runtime().LoadSceneNow(options.scene);
            // A press of a widget the scene does not hold is refused before any frame runs.
            for (const std::string& press : options.presses)
                if (code == 0 && !engine.runtime().ActiveScene().FindPath(press.substr(0, press.rfind('@')))) {
                    std::cerr << "cricket: --press " << press << ": the scene " << options.scene
                              << " has no widget there\n";
                    code = 2;
                }
            std::optional<CreaseBot> batter;
            if (bot && StaticManager::gameManager) batter.emplace(*bot, *StaticManager::gameManager->ball);
            const int frames = code != 0 ? 0 : options.frames >= 0 ? options.frames : DefaultFrames(options.scene);
            std::size_t pressed = 0;
            // The frames before the last draw nothing: only the picture at the end is kept.
            backend.glRenderer().SetEnabled(false);
            for (int i = 0; i < frames; ++i) {
                if (batter) {
                    // From the second frame, as without a bot, so a frame count means the same.
                    if (i >= 1) batter->BeforeFrame(engine);
                } else if (i == 1 && WantsTap(options.scene)) {
                    Vec2 p = WindowInput::EmptyGround(engine.ui());
                    engine.input().QueuePointerDown(p);
                    engine.input().QueuePointerUp(p);
                }
                // After the tap that starts a delivery, one press a frame.
                if (i >= 2 && pressed < options.presses.size()) {
                    // "PATH@N" waits for frame N: a hit button pressed as the ball comes.
                    const std::string& press = options.presses[pressed];
                    const std::size_t at = press.rfind('@');
                    const int notBefore = at == std::string::npos ? 0 : std::atoi(press.c_str() + at + 1);
                    if (i >= notBefore && TapWidget(engine, press.substr(0, at))) ++pressed;
                }
                engine.Frame(1.0 / options.frameRate);
            }
            if (code == 0 && pressed < options.presses.size()) {
                std::cerr << "cricket: --press " << options.presses[pressed] << ": no such widget showed in "
                          << frames << " frames of " << options.scene << "\n";
                code = 2;
            }
            backend.glRenderer().SetEnabled(true);
            std::vector<unsigned char> pixels =
                render::CaptureFrame(options.width, options.height, [&](const render::FrameTarget& target) {
                    backend.glRenderer().SetTarget(target);
                    engine.Frame(1.0 / options.frameRate);
                    backend.FinishFrame(target);
                });
            if (code == 0 && !render::WritePng(options.file, options.width, options.height, pixels)) {
                std::cerr << "cricket: cannot write " << options.file << "\n";
                code = 1;
            }
            if (options.quality >= 0) {
                if (hadQuality)
                    engine.prefs().SetInt("Quality", savedQuality);
                else
                    engine.prefs().DeleteKey("Quality");
                engine.prefs().Save();
            }
        }
    }
    if (!scratch.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(scratch, ignored);
    }
    return code;
}
