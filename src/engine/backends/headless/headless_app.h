#pragma once
// The engine on the headless backend, stepped by hand: the base of the tests, the simulator and
// the benchmarks.
#include <functional>
#include <memory>
#include <string>

#include "engine/backends/headless/headless_backend.h"
#include "engine/engine.h"
#include "platform/scene.h"

namespace engine {

class HeadlessApp {
public:
    explicit HeadlessApp(EngineConfig config = {}, double frameTime = 1.0 / 60.0);
    ~HeadlessApp();

    Engine& engine() { return *engine_; }
    Context& context() { return engine_->context(); }
    Scene& scene();
    double frameTime() const { return backend_.frameTime(); }
    HeadlessBackend& backend() { return backend_; }
    // What the headless backend opened for the engine.
    HeadlessAudio& audio() { return backend_.audio(); }
    SimulatedAds& ads() { return backend_.ads(); }
    RecordingRenderer& renderer() { return backend_.recorder(); }

    void RegisterScene(const std::string& name, SceneManager::Builder builder);
    // Loads at once, running every creation step and then every start.
    void LoadScene(const std::string& name);

    void Step(int frames = 1);
    // Steps whole frames until `realSeconds` have passed.
    void StepSeconds(double realSeconds);
    // Steps until `done` holds (checked before each frame); false if maxFrames ran out first.
    bool RunUntil(const std::function<bool()>& done, int maxFrames);

    // A press and release at a point in reference pixels, applied at the next frame.
    void Tap(Vec2 point);
    // Taps the centre of the widget at a scene path ("Canvas/Pause"). False, and no tap, when the
    // object is missing or not active in the hierarchy.
    bool Click(const std::string& path);

private:
    // Declared first: the engine's services come from it, so it goes last.
    HeadlessBackend backend_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace engine
