#pragma once
// The engine: owns every service, runs the frame loop one frame at a time. The backend it is
// given supplies the platform's part: surface, input events, frame time, sound, ads, storage,
// and the renderer.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/clock.h"
#include "platform/context.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/time.h"

namespace engine {

class Runtime;
class BulletWorld;
class AnimationSystem;
class UiSystemImpl;
class PrefsStore;
class AudioOutput;
class AdsOutput;
class Backend;

struct EngineConfig {
    // Data directory, ending with a separator; empty for the backend's storage root.
    std::string dataPath;
    std::uint64_t seed = 1;
    bool echoLog = true;
    // Real seconds until a requested ad is ready in the simulated service.
    float adReadyDelay = 1.0f;
    // Scaled seconds one frame may take at most; a longer one is played as this long.
    double maxDeltaTime = 1.0 / 3.0;
    // A throw from a behaviour's hook: tests let it through, so they fail; the shipped game
    // logs it once, naming the behaviour and the hook, and goes on with the frame.
    enum class HookErrors { Rethrow, LogAndContinue };
    HookErrors hookErrors = HookErrors::Rethrow;
    // False for a run whose frames nobody sees (the simulator): behaviours that only change what
    // is drawn are not ticked, trails not sampled and no camera renders.
    bool drawn = true;
};

class Engine {
public:
    // `backend` must outlive the engine.
    Engine(EngineConfig config, Backend& backend);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // One frame as the backend runs it: its events, its frame time, the frame, its present.
    // False once the player has asked to quit (no frame runs then).
    bool RunFrame();
    // One frame of `realDelta` seconds. The update phase: input, fixed steps, frame hooks, timed
    // calls and routines, animators, after-update hooks. The render phase, for each active
    // camera in rising depth: its pre-render hooks, the renderer's pass, its post-render hooks.
    // Then the end of the frame: destruction, a pending scene load, saving preferences (handed to
    // the background writer).
    void Frame(double realDelta);
    // Tears the scene down (every behaviour gets OnDestroy), then saves what must survive
    // (preferences) and waits for the saves to reach the disk. The destructor calls it; no frame
    // runs after it.
    void Shutdown();

    Context& context() { return context_; }
    Runtime& runtime() { return *runtime_; }
    Time& time() { return time_; }
    Input& input() { return input_; }
    Log& log() { return log_; }
    Random& random() { return random_; }
    Files& files() { return *files_; }
    WallClock& clock() { return clock_; }
    Application& application() { return application_; }
    RenderState& render() { return render_; }
    BulletWorld& physics() { return *physics_; }
    AnimationSystem& animation() { return *animation_; }
    UiSystemImpl& ui() { return *ui_; }
    PrefsStore& prefs() { return *prefs_; }
    AudioOutput& audio() { return *audio_; }
    AdsOutput& ads() { return *ads_; }
    Backend& backend() { return backend_; }
    // Physics steps owed to the accumulated scaled time.
    double fixedAccumulator() const { return fixedAccumulator_; }

private:
    void BeginFrame(double realDelta);
    // Applies the input that happened before `before`, scaled time.
    void ApplyInputDue(double before);
    // From this scaled time on, a press is judged by the next physics step, not the last one.
    double NextStepMoment() const;
    void UpdatePhase();
    void RenderPhase();
    void EndFrame();

    Backend& backend_;
    Context context_;
    Time time_;
    Input input_;
    Log log_;
    Random random_;
    RenderState render_;
    WallClock clock_;
    Application application_;
    std::unique_ptr<Files> files_;
    std::unique_ptr<PrefsStore> prefs_;
    std::unique_ptr<BulletWorld> physics_;
    std::unique_ptr<AnimationSystem> animation_;
    std::unique_ptr<UiSystemImpl> ui_;
    std::unique_ptr<AudioOutput> audio_;
    std::unique_ptr<AdsOutput> ads_;
    std::unique_ptr<Runtime> runtime_;
    double fixedAccumulator_ = 0.0;
    // Keeps float frame times from losing a physics step to rounding.
    static constexpr double kStepTolerance = 1e-7;
    bool frameClampLogged_ = false;
    // Whether anyone sees the frames: EngineConfig::drawn.
    bool drawn_ = true;
    // Whether time stood still as this frame began, so nothing in it moves: a quiet moment.
    bool frozenFrame_ = false;
    std::vector<Camera*> cameraOrder_;
};

}  // namespace engine
