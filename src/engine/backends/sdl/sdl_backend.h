#pragma once
// The desktop backend: an SDL2 window with a GL 3.3 core context, mouse, touch and keys, the
// sound device, and the GL renderer. Without a display it can still draw, through SDL's
// offscreen driver, for screenshots.
#include <memory>
#include <string>

#include "engine/backends/backend.h"
#include "engine/backends/window_input.h"
#include "render/renderer.h"

namespace engine {

class SdlWindow;
class MixerAudio;
class SimulatedAds;
struct Context;

struct SdlBackendDef {
    WindowInputConfig input;
    // Never shown, and allowed to fall back to the offscreen driver: screenshots, benchmarks.
    bool hidden = false;
    bool vsync = true;
    bool showAds = false;
    bool debugLines = false;
};

class SdlBackend : public Backend {
public:
    explicit SdlBackend(SdlBackendDef def);
    ~SdlBackend() override;

    bool CreateSurface(const SurfaceDef& def, std::string& error) override;
    bool PollEvents(Input& input) override;
    void Present() override;
    double FrameTime() override;
    std::unique_ptr<AudioOutput> OpenAudio(Log& log) override;
    std::unique_ptr<AdsOutput> OpenAds(Log& log, float readyDelay) override;
    std::string StorageRoot() override;
    Renderer& renderer() override { return *renderer_; }
    bool GameCovered() const override;

    // The engine's services, for routing keys to widgets and drawing the widget tree.
    void Attach(Context& context);
    render::GlRenderer& glRenderer() { return *renderer_; }
    // Lays the current frame's widgets over it on `target` (the window's, or a screenshot's).
    void FinishFrame(const render::FrameTarget& target);
    bool soundDevice() const { return soundDevice_; }

private:
    render::AdsOverlay Ads() const;
    void FitWindow();
    SdlBackendDef def_;
    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<render::GlRenderer> renderer_;
    WindowInput input_;
    render::PointerState pointer_;
    Context* context_ = nullptr;
    MixerAudio* mixer_ = nullptr;
    SimulatedAds* ads_ = nullptr;
    double last_ = 0.0;
    bool quit_ = false;
    bool soundDevice_ = false;
};

}  // namespace engine
