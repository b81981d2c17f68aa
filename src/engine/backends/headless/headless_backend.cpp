#include "engine/backends/headless/headless_backend.h"

#include "engine/ads/simulated_ads.h"
#include "engine/audio/headless_audio.h"
#include "platform/files.h"
#include "platform/render.h"
#include "platform/time.h"

namespace engine {

void RecordingRenderer::RenderCamera(Camera& camera, RenderState& /*state*/) {
    // Into the oldest pass's storage once the record is full: a camera deep in the scene costs
    // no allocation a frame.
    RenderPass& pass = passes_.PushSlot();
    pass.camera.clear();
    camera.object().AppendPath(pass.camera);
    pass.frame = camera.context().time->frameCount();
}

bool HeadlessBackend::CreateSurface(const SurfaceDef& /*def*/, std::string& /*error*/) {
    // Nothing to draw on, and nothing that can fail.
    return true;
}

bool HeadlessBackend::PollEvents(Input& /*input*/) {
    // Scripted input is queued on the engine's Input directly (HeadlessApp::Tap).
    return !quitRequested_;
}

std::unique_ptr<AudioOutput> HeadlessBackend::OpenAudio(Log& /*log*/) {
    auto audio = std::make_unique<HeadlessAudio>();
    audio_ = audio.get();
    return audio;
}

std::unique_ptr<AdsOutput> HeadlessBackend::OpenAds(Log& log, float readyDelay) {
    auto ads = std::make_unique<SimulatedAds>(log, readyDelay);
    ads_ = ads.get();
    return ads;
}

std::string HeadlessBackend::StorageRoot() { return Files::DefaultDataPath(); }

}  // namespace engine
