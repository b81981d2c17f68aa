#pragma once
// The headless backend: no window, no GL, no audio device. Frames advance at a fixed frame
// time, so a run is reproducible for a given seed. Base of the tests, the simulator and benches.
#include <functional>
#include <memory>
#include <string>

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
    double frameTime() const { return frameTime_; }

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
    std::unique_ptr<Engine> engine_;
    double frameTime_;
};

}  // namespace engine
