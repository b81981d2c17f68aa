#include "engine/backends/web/web_backend.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>

#include "engine/ads/ads_output.h"
#include "engine/audio/audio_output.h"

namespace engine {

namespace {

EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void* backend) {
    if (event->hidden) static_cast<WebBackend*>(backend)->Unseen();
    return EM_FALSE;
}

// The page notes the time stamp of each input event as it starts its way to SDL's handlers
// (a capture listener on the window runs before them). A press that waited while a long frame
// held the page's thread carries the moment the player pressed, not the one it was handled at.
void NotePageInputStamps() {
    EM_ASM({
        const note = function(e) { Module["cricketInputStamp"] = e.timeStamp; };
        const types = "mousedown mouseup mousemove touchstart touchmove touchend touchcancel keydown keyup";
        types.split(" ").forEach(function(type) { window.addEventListener(type, note, true); });
    });
}

// When the page saw an event of this type happen (performance.now() ms), or -1 when it keeps no
// time for it: a DOM input event's own time stamp; for a controller, the newest time the Gamepad
// API updated a pad's data (SDL samples the pads once a frame, so a press came at or before it).
double PageStampOf(Uint32 type) {
    switch (type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return EM_ASM_DOUBLE({ return Module["cricketInputStamp"] === undefined ? -1 : Module["cricketInputStamp"]; });
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION:
            return EM_ASM_DOUBLE({
                const pads = JSEvents.lastGamepadState || [];
                let newest = -1;
                for (let i = 0; i < pads.length; ++i)
                    if (pads[i] && pads[i].timestamp > newest) newest = pads[i].timestamp;
                return newest;
            });
        default:
            return -1.0;
    }
}

// SDL stamps an event when its handler queues it (a controller's when SDL samples the pads);
// this moves the stamp back by the time since the page saw it happen.
int StampAtPageMoment(void*, SDL_Event* event) {
    const double stamp = PageStampOf(event->type);
    if (stamp < 0.0) return 1;
    const double waited = emscripten_get_now() - stamp;
    // Longer than a second is no press held up by a frame but a stale stamp; it is ignored.
    if (waited <= 0.0 || waited > 1000.0) return 1;
    const Uint32 back = static_cast<Uint32>(std::lround(waited));
    event->common.timestamp = event->common.timestamp > back ? event->common.timestamp - back : 0;
    return 1;
}

}  // namespace

WebBackend::WebBackend(WebBackendDef def) : sdl_([&] {
    SdlBackendDef sdl;
    sdl.input = std::move(def.input);
    return sdl;
}()) {}

bool WebBackend::CreateSurface(const SurfaceDef& def, std::string& error) {
    // Before SDL starts: setting a filter discards the events queued so far, among them the
    // controllers SDL finds at start-up.
    SDL_SetEventFilter(StampAtPageMoment, nullptr);
    if (!sdl_.CreateSurface(def, error)) return false;
    // After SDL's own handler, which only pauses its audio.
    emscripten_set_visibilitychange_callback(this, EM_FALSE, OnVisibilityChange);
    NotePageInputStamps();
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
