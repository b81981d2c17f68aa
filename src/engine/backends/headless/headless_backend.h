#pragma once
// The headless backend: no window, no GL, no audio device. Every frame lasts the same fixed
// time, so a run is reproducible for a given seed. The template for a new backend (README.md).
#include <memory>
#include <string>

#include "engine/backends/backend.h"
#include "platform/history.h"

namespace engine {

class HeadlessAudio;
class SimulatedAds;

// One camera's pass as the headless renderer saw it.
struct RenderPass {
    std::string camera;  // path of the camera's object
    long frame = 0;
};

// Draws nothing; keeps the recent passes so tests can see what a frame rendered, and when.
class RecordingRenderer : public Renderer {
public:
    void RenderCamera(Camera& camera, RenderState& state) override;
    const RecentHistory<RenderPass>& passes() const { return passes_; }

private:
    RecentHistory<RenderPass> passes_;
};

class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(double frameTime = 1.0 / 60.0) : frameTime_(frameTime) {}

    bool CreateSurface(const SurfaceDef& def, std::string& error) override;
    bool PollEvents(Input& input) override;
    void Present() override { ++presentedFrames_; }
    double FrameTime() override { return frameTime_; }
    std::unique_ptr<AudioOutput> OpenAudio(Log& log) override;
    std::unique_ptr<AdsOutput> OpenAds(Log& log, float readyDelay) override;
    std::string StorageRoot() override;
    Renderer& renderer() override { return renderer_; }

    double frameTime() const { return frameTime_; }
    // The services this backend opened; valid while the engine that received them lives.
    HeadlessAudio& audio() const { return *audio_; }
    SimulatedAds& ads() const { return *ads_; }
    RecordingRenderer& recorder() { return renderer_; }
    long presentedFrames() const { return presentedFrames_; }
    // The next PollEvents reports that the player asked to quit.
    void RequestQuit() { quitRequested_ = true; }

private:
    double frameTime_;
    RecordingRenderer renderer_;
    HeadlessAudio* audio_ = nullptr;
    SimulatedAds* ads_ = nullptr;
    long presentedFrames_ = 0;
    bool quitRequested_ = false;
};

}  // namespace engine
