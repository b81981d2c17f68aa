#include "engine/backends/sdl/sdl_backend.h"

#include <algorithm>

#include "engine/ads/simulated_ads.h"
#include "engine/audio/mixer_audio.h"
#include "engine/backends/sdl/sdl_window.h"
#include "platform/context.h"
#include "platform/files.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "render/font.h"
#include "render/gl.h"

namespace engine {

// input_ copies from def_, not from the moved-out def; this relies on def_ being declared before
// input_ in the class.
SdlBackend::SdlBackend(SdlBackendDef def) : def_(std::move(def)), input_(def_.input) {}

SdlBackend::~SdlBackend() {
    // GL objects go before their context.
    renderer_.reset();
    window_.reset();
}

bool SdlBackend::CreateSurface(const SurfaceDef& def, std::string& error) {
    SdlWindowDef w;
    w.title = def.title;
    w.width = def.width;
    w.height = def.height;
    w.hidden = def_.hidden;
    w.vsync = def_.vsync;
    // Started first: the atlases bake while SDL and the GL driver start up.
    render::FontBake fonts;
    window_ = SdlWindow::Open(w, def_.hidden, error);
    if (!window_) return false;
    // Needs the context that Open left current. On failure the loader's text is kept as the end of
    // the message.
    if (!render::LoadGl(&SdlWindow::GetProcAddress, error)) {
        error = "the GL driver lacks " + error;
        return false;
    }
#ifdef __EMSCRIPTEN__
    const render::GlslTarget glsl = render::GlslTarget::WebGles300;
#else
    const render::GlslTarget glsl = render::GlslTarget::Desktop330;
#endif
    renderer_ = render::GlRenderer::Create(glsl, fonts, error);
    if (!renderer_) return false;
    renderer_->SetDebugLines(def_.debugLines);
    renderer_->SetTarget({0, window_->drawableWidth(), window_->drawableHeight()});
    // Without this the first FrameTime would also count the GL loading and renderer set-up above.
    last_ = window_->Now();
    return true;
}

void SdlBackend::Attach(Context& context) {
    context_ = &context;
    FitWindow();
}

void SdlBackend::FitWindow() {
    // The layout spans the whole window, so presses and drawing see its shape from the first frame.
    if (context_ && window_)
        input_.FitWindow(static_cast<float>(window_->drawableWidth()), static_cast<float>(window_->drawableHeight()),
                         *context_->ui);
}

bool SdlBackend::PollEvents(Input& input) {
    const int width = window_->drawableWidth(), height = window_->drawableHeight();
    FitWindow();
    renderer_->SetTarget({0, width, height});
    SdlWindow::Handlers h;
    h.pointerDown = [&](Vec2 p) {
        // An interstitial covers the game: a tap closes it and reaches nothing below.
        if (GameCovered()) {
            ads_->CloseOverlay();
            return;
        }
        input_.PointerDown(input, p);
        pointer_.position = input_.viewport().ToReference(p);
        pointer_.held = true;
    };
    h.pointerUp = [&](Vec2 p) {
        input_.PointerUp(input, p);
        pointer_.held = false;
    };
    h.pointerMove = [&](Vec2 p) {
        pointer_.position = input_.viewport().ToReference(p);
        // Only a held pointer drags; a hovering mouse moves nothing.
        if (pointer_.held) input_.PointerMove(input, p);
    };
    h.keyDown = [&](WindowKey key) {
        if (!context_) return;
        // No key reaches the hit buttons under the card; Escape closes it, as a tap does.
        if (GameCovered()) {
            if (key == WindowKey::Escape) ads_->CloseOverlay();
            return;
        }
        if (input_.KeyDown(input, context_->scenes->ActiveScene(), *context_->ui, key)) quit_ = true;
    };
    h.keyUp = [&](WindowKey key) { input_.KeyUp(input, key); };
    h.padButton = [&](PadButton button) {
        if (context_) input_.PadButtonDown(input, context_->scenes->ActiveScene(), *context_->ui, button);
    };
    h.quit = [&] { quit_ = true; };
    // Each press keeps its own moment, so the frame that handles it does not decide its zone.
    h.eventAge = [&](double seconds) { input.StampQueuedByAge(seconds); };
    window_->PollEvents(h);
    // The controller's focus is drawn as a ring on the control it rests on.
    Vec2 focus;
    pointer_.focus = context_ && input_.Focus(*context_->ui, focus) ? focus : Vec2{-1.0f, -1.0f};
    input.StopStamping();
    if (mixer_) window_->PumpAudio(*mixer_);
    return !quit_;
}

double SdlBackend::FrameTime() {
    const double now = window_->Now();
    // A stall (a dragged window, a breakpoint) must not fast-forward the match.
    const double delta = std::clamp(now - last_, 0.0, 0.1);
    // The whole gap is used up: a 2.5 s stall yields 0.1 s, and the other 2.4 s are dropped, not
    // paid back in later frames.
    last_ = now;
    return delta;
}

void SdlBackend::FinishFrame(const render::FrameTarget& target) {
    if (!context_) return;
    renderer_->SetTarget(target);
    renderer_->FinishFrame(context_->scenes->ActiveScene(), *context_->render, pointer_, Ads());
}

void SdlBackend::Present() {
    FinishFrame({0, window_->drawableWidth(), window_->drawableHeight()});
    window_->Present();
}

bool SdlBackend::GameCovered() const { return ads_ && def_.showAds && !ads_->overlay().empty(); }

render::AdsOverlay SdlBackend::Ads() const {
    render::AdsOverlay ads;
    // Shown until a retry succeeds, so the player knows to free the disk before quitting.
    if (context_ && context_->files && context_->files->SaveFailing()) ads.notice = "NOT SAVED - trying again";
    if (!def_.showAds || !ads_) return ads;
    ads.bannerVisible = ads_->bannerVisible();
    ads.bannerNetwork = AdNetworkName(ads_->bannerShown());
    ads.interstitialNetwork = ads_->overlay();
    return ads;
}

std::unique_ptr<AudioOutput> SdlBackend::OpenAudio(Log& /*log*/) {
    auto mixer = std::make_unique<MixerAudio>();
    // The caller owns the mixer, and PollEvents goes on using this pointer, so the mixer must live
    // until the last poll. The device needs window_, so CreateSurface has to come before this call
    // for there to be sound.
    mixer_ = mixer.get();
    // No sound card is no error: the game plays silently.
    soundDevice_ = !def_.hidden && window_ && window_->OpenAudio(*mixer);
    mixer->SetDeviceDriven(soundDevice_);
    return mixer;
}

std::unique_ptr<AdsOutput> SdlBackend::OpenAds(Log& log, float readyDelay) {
    auto ads = std::make_unique<SimulatedAds>(log, readyDelay);
    ads_ = ads.get();
    return ads;
}

std::string SdlBackend::StorageRoot() { return Files::DefaultDataPath(); }

}  // namespace engine
