#include "engine/engine.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/ads/ads_output.h"
#include "engine/animation/animation_system.h"
#include "engine/audio/audio_output.h"
#include "engine/backends/backend.h"
#include "engine/physics/bullet_world.h"
#include "engine/prefs/prefs_store.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui_system_impl.h"

namespace engine {

Engine::Engine(EngineConfig config, Backend& backend) : backend_(backend), random_(config.seed) {
    time_.SetMaximumDeltaTime(config.maxDeltaTime);
    log_.SetEcho(config.echoLog);
    std::string dataPath = config.dataPath.empty() ? backend_.StorageRoot() : config.dataPath;
    // The default folder comes with a note when the environment could not be followed.
    std::string dataPathNote;
    if (config.dataPath.empty() && dataPath == Files::DefaultDataPath(&dataPathNote) && !dataPathNote.empty())
        log_.Warning("data directory: " + dataPathNote);
    files_ = std::make_unique<Files>(dataPath);
    if (files_->hasDataPath() && !Files::EnsureDirectory(files_->dataPath()))
        log_.Error("cannot create the data directory " + files_->dataPath() + "; nothing will be saved");
    for (const std::string& name : files_->RemoveStaleTemporaries())
        log_.Info("removed " + name + ", left by a save that was cut short");

    context_.time = &time_;
    context_.input = &input_;
    context_.log = &log_;
    context_.random = &random_;
    context_.seed = config.seed;
    context_.render = &render_;
    context_.files = files_.get();
    context_.clock = &clock_;
    context_.app = &application_;
    prefs_ = std::make_unique<PrefsStore>(*files_, log_);
    context_.prefs = prefs_.get();
    physics_ = std::make_unique<BulletWorld>(&context_);
    context_.physics = physics_.get();
    animation_ = std::make_unique<AnimationSystem>();
    context_.animation = animation_.get();
    ui_ = std::make_unique<UiSystemImpl>();
    context_.ui = ui_.get();
    audio_ = backend_.OpenAudio(log_);
    context_.audio = audio_.get();
    ads_ = backend_.OpenAds(log_, config.adReadyDelay);
    context_.ads = ads_.get();
    runtime_ = std::make_unique<Runtime>(&context_);
    runtime_->SetCatchHookErrors(config.hookErrors == EngineConfig::HookErrors::LogAndContinue);
    runtime_->SetTickDrawnOnly(config.drawn);
    drawn_ = config.drawn;
    context_.runtime = runtime_.get();
    context_.scenes = runtime_.get();
}

Engine::~Engine() {
    // A destructor cannot pass a throw on, so a failing OnDestroy here is only logged.
    runtime_->SetCatchHookErrors(true);
    Shutdown();
    // The scene goes first: its components still talk to the systems below.
    runtime_.reset();
}

void Engine::Shutdown() {
    // The same teardown as a scene load, so shared state never keeps a freed behaviour.
    if (runtime_) runtime_->UnloadScene();
    // Nothing handed to the background writer is lost at exit: the wait is bounded, and a
    // failure is logged, not tried again.
    if (prefs_) prefs_->Finish();
}

bool Engine::RunFrame() {
    if (application_.quitRequested() || !backend_.PollEvents(input_)) return false;
    Frame(backend_.FrameTime());
    backend_.Present();
    return true;
}

void Engine::Frame(double realDelta) {
    BeginFrame(realDelta);
    UpdatePhase();
    RenderPhase();
    EndFrame();
}

void Engine::BeginFrame(double realDelta) {
    frozenFrame_ = time_.timeScale() == 0.0f;
    runtime_->RunPendingStarts();
    const double frameStart = time_.timeAsDouble();
    // Under a covering ad the game's time stands still; the ad's own timer and the wall clock go on.
    time_.BeginFrame(backend_.GameCovered() ? 0.0 : realDelta);
    if (time_.frameClamped() && !frameClampLogged_) {
        frameClampLogged_ = true;
        log_.Warning("a frame took longer than the game can catch up with; the game runs slower for it");
    }
    clock_.Advance(realDelta);
    render_.ClearLines();
    audio_->Advance(realDelta);
    ads_->Advance(realDelta);
    input_.BeginFrame(frameStart, time_.timeAsDouble(), realDelta);
    // What happened as the frame began (and every unstamped event) is judged now, against the
    // physics of the frame before, as it always was.
    ApplyInputDue(std::max(std::nextafter(frameStart, frameStart + 1.0), NextStepMoment()));
}

double Engine::NextStepMoment() const { return time_.fixedTime() + Time::kFixedStep - kStepTolerance; }

void Engine::ApplyInputDue(double before) {
    // The UI gets each press first; only one no widget consumed is a tap for the scene. A
    // widget's binding belongs to no behaviour, but a throw from it is the same kind of fault.
    input_.ApplyDue(before, [this](Vec2 press) {
        if (!ui_->WidgetAt(press)) return false;
        runtime_->RunHook(nullptr, "a press on a widget", [&] { ui_->PointerDown(press); });
        return true;
    });
    // A slider follows the pointer that pressed it for as long as it is held.
    runtime_->RunHook(nullptr, "a drag on a widget", [&] { ui_->PointerHeld(input_.pointerPosition(), input_.GetPrimary()); });
}

void Engine::UpdatePhase() {
    fixedAccumulator_ += time_.deltaTime();
    const double step = Time::kFixedStep;
    // The frame time is capped, so this runs a bounded number of times and no physics time is
    // ever dropped. The small tolerance keeps float frame times from losing a step to rounding.
    while (fixedAccumulator_ + kStepTolerance >= step) {
        time_.fixedTime_ += step;
        runtime_->TickFixedUpdate();
        physics_->Step(Time::kFixedStep);
        fixedAccumulator_ -= step;
        // A press made during this step's stretch of time is judged against its end.
        ApplyInputDue(NextStepMoment());
    }
    // Whatever is left happened after the last step this frame runs.
    ApplyInputDue(std::numeric_limits<double>::infinity());

    runtime_->RunPendingStarts();
    runtime_->TickUpdate();
    runtime_->TickTimers();
    animation_->Advance(time_.deltaTime());
    runtime_->TickLateUpdate();

    // Trails are only drawn.
    if (!drawn_) return;
    // From the registry: a walk over the scene's objects and their components cost more than
    // all the rest of the frame but physics.
    for (TrailRenderer* trail : render_.trails())
        if (trail->object().activeInHierarchy()) trail->Sample(time_.deltaTime());
}

void Engine::RenderPhase() {
    if (!drawn_) return;
    // A copy, as hooks may add or remove cameras; kept between frames so it needs no allocation.
    // Cameras are few: an insertion sort keeps equal depths in their order without a buffer.
    cameraOrder_.assign(render_.cameras().begin(), render_.cameras().end());
    for (size_t i = 1; i < cameraOrder_.size(); ++i)
        for (size_t j = i; j > 0 && cameraOrder_[j]->depth < cameraOrder_[j - 1]->depth; --j)
            std::swap(cameraOrder_[j], cameraOrder_[j - 1]);
    Renderer& renderer = backend_.renderer();
    for (Camera* camera : cameraOrder_) {
        if (!camera->IsActiveAndEnabled()) continue;
        runtime_->TickRender(*camera, true);
        // A pre-render hook may have switched its own camera off.
        if (camera->IsActiveAndEnabled()) renderer.RenderCamera(*camera, render_);
        runtime_->TickRender(*camera, false);
    }
}

void Engine::EndFrame() {
    bool sceneChanges = runtime_->loadPending();
    runtime_->EndFrame();
    // Preference changes wait for a quiet moment, and the disk work is the background writer's,
    // so the disk never stalls a frame in play: a frame that began with time stopped, not the one
    // that stops it (which shows a delivery's result), or a scene change, which also waits until
    // what the old scene saved is on disk.
    if (sceneChanges)
        prefs_->Finish();
    else if (frozenFrame_)
        prefs_->Save();
}

}  // namespace engine
