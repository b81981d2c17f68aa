#include "engine/backends/web/web_backend.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include "engine/ads/ads_output.h"
#include "engine/audio/audio_output.h"

namespace engine {

namespace {

EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void* backend) {
    if (event->hidden) static_cast<WebBackend*>(backend)->Unseen();
    return EM_FALSE;
}

}  // namespace

WebBackend::WebBackend(WebBackendDef def) : sdl_([&] {
    SdlBackendDef sdl;
    sdl.input = std::move(def.input);
    return sdl;
}()) {}

bool WebBackend::CreateSurface(const SurfaceDef& def, std::string& error) {
    if (!sdl_.CreateSurface(def, error)) return false;
    // After SDL's own handler, which only pauses its audio.
    emscripten_set_visibilitychange_callback(this, EM_FALSE, OnVisibilityChange);
    return true;
}

bool WebBackend::PollEvents(Input& input) {
    const bool quit = !sdl_.PollEvents(input);
    const bool covered = Covered();
    if (covered && !wasCovered_) Unseen();
    wasCovered_ = covered;
    return !quit;
}

void WebBackend::Present() { sdl_.Present(); }

double WebBackend::FrameTime() { return sdl_.FrameTime(); }

std::unique_ptr<AudioOutput> WebBackend::OpenAudio(Log& log) { return sdl_.OpenAudio(log); }

std::unique_ptr<AdsOutput> WebBackend::OpenAds(Log& log, float readyDelay) { return sdl_.OpenAds(log, readyDelay); }

void WebBackend::Unseen() {
    skipTime_ = true;
    if (onUnseen_) onUnseen_();
}

bool WebBackend::TakeSkippedTime() {
    const bool skipped = skipTime_;
    skipTime_ = false;
    return skipped;
}

bool WebBackend::Covered() const { return EM_ASM_INT({ return Module['cricketCovered'] ? 1 : 0; }) != 0; }

void WebBackend::MountStorage() {
    EM_ASM({ Module['cricketStorage'].mount(UTF8ToString($0)); }, kDataDir);
}

bool WebBackend::StorageReady() { return EM_ASM_INT({ return Module['cricketStorage'].ready ? 1 : 0; }) != 0; }

void WebBackend::FlushStorage() {
    EM_ASM({ Module['cricketStorage'].flush(); });
}

void WebBackend::ReportFailure(const std::string& reason) {
    EM_ASM({ if (Module['cricketFailed']) Module['cricketFailed'](UTF8ToString($0)); }, reason.c_str());
}

void WebBackend::RunFrames(void (*frame)()) { emscripten_set_main_loop(frame, 0, 0); }

}  // namespace engine
