// The game in a browser: its scenes on the web backend, and what the page and its tests ask of it.
#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/ball.h"
#include "core/game_manager.h"
#include "core/static_manager.h"
#include "engine/backends/quality_probe.h"
#include "engine/backends/web/web_backend.h"
#include "engine/backends/window_input.h"
#include "engine/engine.h"
#include "engine/prefs/prefs_store.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui_system_impl.h"
#include "modes/match_code.h"
#include "modes/match_status.h"
#include "modes/challenge_manager.h"
#include "modes/quick_match_manager.h"
#include "platform/application.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "scenes/career_screens.h"
#include "scenes/match_hud.h"
#include "scenes/scene_keys.h"
#include "scenes/scenes.h"
#include "sim/quick_match_sim.h"
#include "ui/code_entry.h"

using namespace engine;

namespace {

struct WebGame {
    WebBackend backend;
    std::unique_ptr<Engine> engine;
    int reported = 0;
    // Timing for the page's own report: real seconds between frames and inside them.
    double started = 0.0;
    long frames = 0;
    double frameTimes = 0.0;
    double workTimes = 0.0;
    // Until the player or a first run has chosen a graphics quality: the probe picks one.
    std::unique_ptr<FirstRunQuality> qualityProbe;
    // The code of a shared link (#m=CODE), until the menu has offered its match.
    std::string linkedCode;
    // The code the page's address shows now; empty when it shows none.
    std::string addressCode;
    // The last frames' clocks, for the page's tests to map a DOM time stamp onto the game clock:
    // the page's time as the frame took its input (ms, performance.now()), the scaled game time
    // the frame ran to, and the real seconds it was given.
    struct FrameClock {
        double pageMs = 0.0;
        double game = 0.0;
        double delta = 0.0;
    };
    std::array<FrameClock, 256> clocks{};
    size_t clockCount = 0;

    explicit WebGame(WebBackendDef def) : backend(std::move(def)) {}
};

std::unique_ptr<WebGame> game;
bool failed = false;

WebBackendDef GameBackendDef() {
    WebBackendDef def;
    // Keys still work with a keyboard attached, as on the desktop (Escape pauses and goes back);
    // a phone taps the same widgets.
    def.input = scenes::SceneKeys();
    // A page cannot close itself.
    def.input.quitScene = "";
    return def;
}

SceneObject* ActiveWidget(const std::string& path) {
    if (!game || !game->engine) return nullptr;
    SceneObject* target = game->engine->runtime().ActiveScene().FindPath(path);
    if (!target || !target->activeInHierarchy() || !target->GetComponent<RectTransform>()) return nullptr;
    return target;
}

// A game the player cannot see (a hidden tab, a phone turned upright) pauses a match as its pause
// button does (state 2); seen again, the pause panel waits for a tap on continue.
void OnUnseen() {
    if (!game || !game->engine) return;
    // The page may never come back: what the player changed is written now.
    game->engine->prefs().Save();
    WebBackend::FlushStorage();
    // Between deliveries time stands still already.
    const bool playing = CurrentMatchStatus().flow == kRunning;
    if (SceneObject* pause = ActiveWidget(scenes::kPauseButtonPath); pause && playing) {
        Vec2 p = pause->GetComponent<RectTransform>()->ScreenRect().Center();
        game->engine->input().QueuePointerDown(p);
        game->engine->input().QueuePointerUp(p);
        game->engine->log().Info("game unseen: match paused");
    }
}

bool Start() {
    game = std::make_unique<WebGame>(GameBackendDef());
    std::string error;
    SurfaceDef surface;
    // The canvas follows the page's size; this is only its first guess.
    surface.width = 960;
    surface.height = 540;
    if (!game->backend.CreateSurface(surface, error)) {
        std::fprintf(stderr, "cricket: %s\n", error.c_str());
        WebBackend::ReportFailure(error);
        return false;
    }
    EngineConfig config;
    config.dataPath = WebBackend::kDataDir;
    // ?seed= fixes the run for tests; without it every visit starts on a seed of its own.
    const double askedSeed = EM_ASM_DOUBLE({ return Module['cricketSeed'] || 0; });
    const unsigned launchSeed = askedSeed > 0 ? static_cast<unsigned>(askedSeed) : ClockMatchSeed();
    config.seed = launchSeed;
    game->engine = std::make_unique<Engine>(config, game->backend);
    // Every message: the console is the game's log.
    game->engine->log().SetEcho(true, true);
    game->engine->application().SetCanQuit(false);
    // The first match scene of a first run measures how fast it draws and keeps the best quality
    // that holds 60 frames a second.
    // A dense screen (2532x1170 at pixel ratio 3) can be too much for the lowest quality: the
    // scene is then drawn smaller still, the widgets sharp.
    game->engine->render().SetSceneScaleCap(StoredSceneScale(game->engine->prefs()));
    QualityProbeDef probeDef;
    probeDef.bottomLevel = kLowestProbeLevel;
    game->qualityProbe =
        std::make_unique<FirstRunQuality>(*game->engine, probeDef, std::vector<std::string>{"Game", "Challenges"});
    game->backend.Attach(game->engine->context());
    scenes::RegisterGameScenes(game->engine->runtime());
    StaticManager::ResetToDefaults();
    SeedMatchesFrom(launchSeed);
    char* linked = reinterpret_cast<char*>(EM_ASM_INT({ return allocateUTF8(Module['cricketMatchLink'] || ""); }));
    game->linkedCode = linked;
    std::free(linked);
    // A player who has never batted starts with the lesson (skippable), as in the window; a
    // shared match link opens its match on the menu first, and the lesson waits for a later visit.
    game->engine->runtime().LoadSceneNow(game->linkedCode.empty() ? scenes::LaunchScene(game->engine->prefs())
                                                                   : scenes::kMenuScene);
    game->backend.OnUnseen(OnUnseen);
    game->started = emscripten_get_now();
    return true;
}

// A link with #m=CODE offers its match: PLAY A CODE opens over the menu with the code typed in,
// and PLAY starts it. A code that does not read is typed in as well, with the reason shown.
void OfferLinkedMatch() {
    if (game->linkedCode.empty()) return;
    Scene& scene = game->engine->runtime().ActiveScene();
    SceneObject* open = scene.FindPath(scenes::kPlayCodeButtonPath);
    SceneObject* panel = scene.FindPath(scenes::kCodePanelPath);
    auto* button = open ? open->GetComponent<Button>() : nullptr;
    auto* entry = panel ? panel->GetComponent<CodeEntry>() : nullptr;
    // Not the menu yet.
    if (!button || !button->onClick || !entry) return;
    const std::string typed = game->linkedCode;
    game->linkedCode.clear();
    button->onClick();
    std::string error;
    const std::optional<MatchCode> code = MatchCode::Parse(typed, error);
    for (char c : code ? code->Text() : typed)
        if (std::isalnum(static_cast<unsigned char>(c))) entry->Type(static_cast<char>(std::toupper(c)));
    if (!code) entry->Submit();
    game->engine->log().Info("match link: offered " + entry->typed());
}

// At the end panel of a match with a code, the page's address carries it (#m=CODE) to share; the
// next match takes it away again.
void ShowMatchInAddress() {
    const QuickMatchManager* match = StaticManager::quickMatchManager;
    const bool over = match && CurrentMatchStatus().flow == kMatchOver;
    const std::string code = over ? match->MatchCodeText() : (match ? "" : game->addressCode);
    if (code == game->addressCode) return;
    game->addressCode = code;
    EM_ASM({
        const code = UTF8ToString($0);
        history.replaceState(history.state, "", location.pathname + location.search + (code ? "#m=" + code : ""));
    }, code.c_str());
}

void ReportDelivery(Engine& engine) {
    const MatchStatus match = CurrentMatchStatus();
    if (match.deliveries == game->reported) return;
    game->reported = match.deliveries;
    if (game->reported == 0) return;
    std::string line = "delivery reported: " + std::to_string(game->reported) + " played";
    if (match.mode == kQuickMatch && match.inMatch) {
        line += ", score " + std::to_string(match.runs) + "/" + std::to_string(match.wickets);
    }
    engine.log().Info(line);
}

void Frame() {
    if (failed) return;
    if (!game) {
        // The saves must be read from IndexedDB before the game reads its preferences.
        if (!WebBackend::StorageReady()) return;
        if (!Start()) {
            failed = true;
            return;
        }
    }
    Engine& engine = *game->engine;
    const double begin = emscripten_get_now();
    if (!engine.backend().PollEvents(engine.input())) return;
    double delta = engine.backend().FrameTime();
    if (game->backend.TakeSkippedTime()) {
        delta = 0.0;
        game->qualityProbe->Restart();
    } else if (game->backend.Covered()) {
        // Nothing is drawn behind the page's card, and no time passes.
        return;
    }
    engine.Frame(delta);
    game->clocks[game->clockCount++ % game->clocks.size()] = {begin, engine.time().timeAsDouble(), delta};
    engine.backend().Present();
    game->qualityProbe->Frame(begin);
    // A page has no shutdown: it is reloaded or closed at any moment. A change made away from a
    // delivery in flight (the menu's settings) is written now rather than at the next scene load.
    const MatchStatus match = CurrentMatchStatus();
    const bool deliveryInFlight = match.inMatch && match.flow == kRunning;
    if (engine.prefs().dirty() && !deliveryInFlight) engine.prefs().Save();
    ReportDelivery(engine);
    OfferLinkedMatch();
    ShowMatchInAddress();
    const double end = emscripten_get_now();
    if (game->frames == 0) {
        EM_ASM({ Module['cricketFirstFrame'] = performance.now(); });
    } else {
        game->frameTimes += delta;
        game->workTimes += (end - begin) / 1000.0;
    }
    ++game->frames;
}

}  // namespace

// For the page and its tests: a point of the canvas with no widget on it, "x y" in canvas pixels.
extern "C" EMSCRIPTEN_KEEPALIVE const char* cricket_ground() {
    static std::string answer;
    if (!game || !game->engine) return "";
    const int width = EM_ASM_INT({ return Module['canvas'].width; });
    const int height = EM_ASM_INT({ return Module['canvas'].height; });
    ReferenceViewport view = ReferenceViewport::Fit(static_cast<float>(width), static_cast<float>(height));
    Vec2 p = view.ToWindow(WindowInput::EmptyGround(game->engine->ui()));
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.1f %.1f", p.x, p.y);
    answer = buffer;
    return answer.c_str();
}

// For the page and its tests: where a widget is, in canvas pixels, and whether it takes taps
// ("x y width height 1"), or "" when it is not showing.
extern "C" EMSCRIPTEN_KEEPALIVE const char* cricket_widget(const char* path) {
    static std::string answer;
    answer.clear();
    SceneObject* target = ActiveWidget(path);
    if (!target) return answer.c_str();
    const int width = EM_ASM_INT({ return Module['canvas'].width; });
    const int height = EM_ASM_INT({ return Module['canvas'].height; });
    ReferenceViewport view = ReferenceViewport::Fit(static_cast<float>(width), static_cast<float>(height));
    Rect r = target->GetComponent<RectTransform>()->ScreenRect();
    Vec2 topLeft = view.ToWindow({r.x, r.y});
    const Selectable* control = target->GetComponent<Selectable>();
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%.1f %.1f %.1f %.1f %d", topLeft.x, topLeft.y, r.width * view.scale,
                  r.height * view.scale, control && control->interactable() ? 1 : 0);
    answer = buffer;
    return answer.c_str();
}

// The game's state in one JSON object, for the page and its tests.
extern "C" EMSCRIPTEN_KEEPALIVE const char* cricket_status() {
    static std::string answer;
    if (!game || !game->engine) return "{}";
    Engine& engine = *game->engine;
    const Prefs& prefs = *engine.context().prefs;
    nlohmann::json j;
    j["scene"] = engine.runtime().ActiveSceneName();
    const MatchStatus match = CurrentMatchStatus();
    j["isPaused"] = static_cast<int>(match.flow);
    j["played"] = match.deliveries;
    j["runs"] = match.runs;
    j["outs"] = match.wickets;
    if (const QuickMatchManager* quick = StaticManager::quickMatchManager) j["code"] = quick->MatchCodeText();
    if (const ChallengeManager* challenge = StaticManager::challengeManager) {
        j["challenge"] = StaticManager::selectedChallengeIndex;
        j["challengeResult"] = challenge->CheckTarget();
    }
    // The zone the ball is in, once it has bounced and until it is hit: when a shot would score.
    const Ball* ball = StaticManager::gameManager ? StaticManager::gameManager->ball : nullptr;
    j["zone"] = ball && StaticManager::isGone && !ball->isHit ? PointName(ball->point) : "";
    j["isGone"] = StaticManager::isGone;
    j["golden"] = StaticManager::goldenIndexes ? StaticManager::goldenIndexes->items() : std::vector<int>{};
    j["music"] = prefs.GetFloat("Music", 1.0f);
    j["sound"] = prefs.GetFloat("Sound", 1.0f);
    j["quality"] = engine.context().render->qualityLevel();
    j["qualityStored"] = prefs.HasKey("Quality");
    j["frames"] = game->frames;
    j["meanFrameMs"] = game->frames > 1 ? 1000.0 * game->frameTimes / (game->frames - 1) : 0.0;
    j["meanWorkMs"] = game->frames > 1 ? 1000.0 * game->workTimes / (game->frames - 1) : 0.0;
    answer = j.dump();
    return answer.c_str();
}

// For the page's tests: the ball's zone history of this delivery (scaled game seconds), the
// moment its press was judged at, and the clocks of the last frames, oldest first.
extern "C" EMSCRIPTEN_KEEPALIVE const char* cricket_timing() {
    static std::string answer;
    if (!game || !game->engine) return "{}";
    nlohmann::json j;
    j["entries"] = nlohmann::json::array();
    j["pressAt"] = nullptr;
    if (const Ball* ball = StaticManager::gameManager ? StaticManager::gameManager->ball : nullptr) {
        for (const DeliveryTiming::Entry& entry : ball->timing.entries())
            j["entries"].push_back({PointName(entry.zone), entry.at});
        if (ball->timing.pressAt()) j["pressAt"] = *ball->timing.pressAt();
    }
    j["frames"] = nlohmann::json::array();
    const size_t kept = std::min(game->clockCount, game->clocks.size());
    for (size_t i = game->clockCount - kept; i < game->clockCount; ++i) {
        const WebGame::FrameClock& clock = game->clocks[i % game->clocks.size()];
        j["frames"].push_back({clock.pageMs, clock.game, clock.delta});
    }
    answer = j.dump();
    return answer.c_str();
}

// ?sim=SEED&bot=STYLE: a headless quick match instead of the game, printed as `cricket sim quick
// --seed SEED --bot STYLE --json` prints it, so the browser's physics can be held against the native.
int RunSimulation(unsigned seed) {
    QuickMatchOptions options;
    options.seed = seed;
    char* bot = reinterpret_cast<char*>(EM_ASM_INT({ return allocateUTF8(Module['cricketSimBot'] || 'random'); }));
    options.bot = bot;
    std::free(bot);
    options.dataDir = "/tmp/sim/";
    std::string error;
    std::optional<QuickMatchResult> result = RunQuickMatch(options, error);
    if (!result) {
        std::printf("sim failed: %s\n", error.c_str());
        return 1;
    }
    std::printf("sim: %s\n", QuickMatchJson(*result).c_str());
    return 0;
}

int main() {
    if (const int seed = EM_ASM_INT({ return Module['cricketSimSeed'] || 0; }); seed > 0)
        return RunSimulation(static_cast<unsigned>(seed));
    WebBackend::MountStorage();
    // The browser's animation frame drives the game; main returns and the page lives on.
    WebBackend::RunFrames(Frame);
    return 0;
}
