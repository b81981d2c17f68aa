/*
 * Runs the engine by explicit calls, each frame advancing it by the backend's fixed time. Input
 * goes through the same queue the engine reads, so a tap or click has no effect until a later step
 * runs a frame.
 */
#include "engine/backends/headless/headless_app.h"

#include "engine/runtime/runtime.h"
#include "platform/ui.h"

namespace engine {

HeadlessApp::HeadlessApp(EngineConfig config, double frameTime)
    : backend_(frameTime), engine_(std::make_unique<Engine>(std::move(config), backend_)) {}

HeadlessApp::~HeadlessApp() = default;

Scene& HeadlessApp::scene() { return engine_->runtime().ActiveScene(); }

void HeadlessApp::RegisterScene(const std::string& name, SceneManager::Builder builder) {
    engine_->runtime().Register(name, std::move(builder));
}

void HeadlessApp::LoadScene(const std::string& name) { engine_->runtime().LoadSceneNow(name); }

void HeadlessApp::Step(int frames) {
    for (int i = 0; i < frames; ++i) engine_->RunFrame();
}

void HeadlessApp::StepSeconds(double realSeconds) {
    // Rounds to the nearest frame: at 1/60 s each, 0.11 s is 6.6 frames and becomes 7. Even zero
    // seconds runs one.
    int frames = static_cast<int>(realSeconds / frameTime() + 0.5);
    Step(frames < 1 ? 1 : frames);
}

bool HeadlessApp::RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        engine_->RunFrame();
    }
    // The last frame run may have met the condition; with maxFrames at zero this is the only
    // check.
    return done();
}

void HeadlessApp::Tap(Vec2 point) {
    engine_->input().QueuePointerDown(point);
    engine_->input().QueuePointerUp(point);
}

bool HeadlessApp::Click(const std::string& path) {
    SceneObject* target = scene().FindPath(path);
    if (!target || !target->activeInHierarchy()) return false;
    auto* rect = target->GetComponent<RectTransform>();
    if (!rect) return false;
    Tap(rect->ScreenRect().Center());
    return true;
}

}  // namespace engine
