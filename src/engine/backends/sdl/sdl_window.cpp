#include "engine/backends/sdl/sdl_window.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string_view>
#include <vector>

#include "engine/audio/mixer_audio.h"

namespace engine {

namespace {

// SDL key codes follow the keyboard layout, so letters match what is printed on the key, not its
// position. Both Enter keys become Return, and an unlisted key becomes Other instead of being
// dropped.
WindowKey KeyOf(SDL_Keycode key) {
    switch (key) {
        case SDLK_LEFT: return WindowKey::Left;
        case SDLK_RIGHT: return WindowKey::Right;
        case SDLK_a: return WindowKey::A;
        case SDLK_d: return WindowKey::D;
        case SDLK_SPACE: return WindowKey::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return WindowKey::Return;
        case SDLK_p: return WindowKey::P;
        case SDLK_ESCAPE: return WindowKey::Escape;
        case SDLK_q: return WindowKey::Q;
        case SDLK_r: return WindowKey::R;
        case SDLK_F11: return WindowKey::F11;
        default: return WindowKey::Other;
    }
}

// Looks only at the environment, with an empty variable counting as unset. A variable naming a
// display that does not answer passes here and fails later, in SDL's own start-up.
bool HasDisplay() {
#ifdef __EMSCRIPTEN__
    // The page's canvas.
    return true;
#endif
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

}  // namespace

// Also runs when Open gives up part-way, hence the check on each handle. The context goes before
// its window. SDL_Quit shuts down SDL for the whole process, so two of these objects must not
// overlap in time.
SdlWindow::~SdlWindow() {
    if (audioDevice_) SDL_CloseAudioDevice(audioDevice_);
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

std::unique_ptr<SdlWindow> SdlWindow::Open(const SdlWindowDef& def, bool allowOffscreen, std::string& error) {
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    if (!HasDisplay()) {
        if (!allowOffscreen) {
            error = "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset)";
            return nullptr;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        w->offscreen_ = true;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start the video system: ") + SDL_GetError();
        return nullptr;
    }
    // Controllers are a bonus: without the subsystem the game plays by touch, mouse and keys.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
#ifdef __EMSCRIPTEN__
    // GLES 3.0 is WebGL2 in a browser.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The scene is drawn into the renderer's own target, which has the depth buffer; the window
    // only takes the finished picture. A depth buffer there would also keep Mesa's software
    // driver off its fast path for the copy onto it.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= def.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE;
    w->window_ = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, def.width,
                                  def.height, flags);
    if (!w->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    SDL_GL_SetSwapInterval(def.vsync ? 1 : 0);
    w->start_ = SDL_GetPerformanceCounter();
    return w;
}

void* SdlWindow::GetProcAddress(const char* name) { return SDL_GL_GetProcAddress(name); }

int SdlWindow::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int SdlWindow::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

namespace {

bool PadButtonOf(Uint8 sdlButton, PadButton& out) {
    switch (sdlButton) {
        case SDL_CONTROLLER_BUTTON_A: out = PadButton::South; return true;
        case SDL_CONTROLLER_BUTTON_B: out = PadButton::East; return true;
        case SDL_CONTROLLER_BUTTON_X: out = PadButton::West; return true;
        case SDL_CONTROLLER_BUTTON_Y: out = PadButton::North; return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: out = PadButton::LeftShoulder; return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out = PadButton::RightShoulder; return true;
        case SDL_CONTROLLER_BUTTON_START: out = PadButton::Start; return true;
        case SDL_CONTROLLER_BUTTON_BACK: out = PadButton::Back; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: out = PadButton::Up; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = PadButton::Down; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = PadButton::Left; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = PadButton::Right; return true;
        default: return false;
    }
}

}  // namespace

void SdlWindow::ToggleFullscreen() {
    fullscreen_ = !fullscreen_;
    // X11 with no window manager never answers SDL's fullscreen request: the window keeps its size
    // while SDL reports the desktop's, so the game lays out for a screen it does not have, and
    // leaving does not bring the window back. On X11 the window is made borderless and as large as
    // its display by hand, which the X server does at once, with a manager or without; elsewhere
    // SDL's own desktop fullscreen serves.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::string_view(driver) != "x11") {
        SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        return;
    }
    if (fullscreen_) {
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
        SDL_Rect display{0, 0, windowed_.w, windowed_.h};
        SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &display);
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_SetWindowPosition(window_, display.x, display.y);
        SDL_SetWindowSize(window_, display.w, display.h);
        SDL_RaiseWindow(window_);
    } else {
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    }
}

void SdlWindow::Present() {
    SDL_GL_SwapWindow(window_);
    if (presented_) return;
    presented_ = true;
    // The start-up benchmark reads this line: the monotonic clock is shared with the process
    // that started us, so it can time from its own spawn to our first swap.
    const char* report = std::getenv("CRICKET_REPORT_FIRST_FRAME");
    if (report && *report) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::fprintf(stderr, "first frame presented: monotonic_ns=%lld\n",
                     static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        std::fflush(stderr);
    }
}

double SdlWindow::Now() const {
    // Subtracting as integers first keeps the precision that converting two large counter values
    // to double could lose.
    return static_cast<double>(SDL_GetPerformanceCounter() - start_) / static_cast<double>(SDL_GetPerformanceFrequency());
}

void SdlWindow::PollEvents(const Handlers& h) {
    // Mouse positions are in window points; the drawable may be larger on high-density screens.
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    const float sx = static_cast<float>(drawableWidth()) / static_cast<float>(ww > 0 ? ww : 1);
    const float sy = static_cast<float>(drawableHeight()) / static_cast<float>(wh > 0 ? wh : 1);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (h.eventAge) {
            const Uint32 now = SDL_GetTicks();
            // Unsigned: a stamp from the future (a clock step) reads as a huge age otherwise.
            h.eventAge(e.common.timestamp <= now ? (now - e.common.timestamp) / 1000.0 : 0.0);
        }
        switch (e.type) {
            case SDL_QUIT:
                if (h.quit) h.quit();
                break;
            case SDL_MOUSEBUTTONDOWN:
                // Touches arrive as finger events; SDL's synthesised mouse copy would tap twice.
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && h.pointerDown)
                    h.pointerDown({e.button.x * sx, e.button.y * sy});
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && h.pointerUp)
                    h.pointerUp({e.button.x * sx, e.button.y * sy});
                break;
            case SDL_MOUSEMOTION:
                if (h.pointerMove) h.pointerMove({e.motion.x * sx, e.motion.y * sy});
                break;
            case SDL_FINGERDOWN:
                // One finger is the pointer until it lifts: a second one landing meanwhile (the
                // other thumb on the other hit button) presses nothing.
                if (touchFinger_) break;
                touchFinger_ = e.tfinger.fingerId + 1;
                if (h.pointerDown)
                    h.pointerDown({e.tfinger.x * static_cast<float>(drawableWidth()),
                                   e.tfinger.y * static_cast<float>(drawableHeight())});
                break;
            case SDL_CONTROLLERDEVICEADDED:
                SDL_GameControllerOpen(e.cdevice.which);
                break;
            case SDL_CONTROLLERBUTTONDOWN: {
                PadButton button;
                if (h.padButton && PadButtonOf(e.cbutton.button, button)) h.padButton(button);
                break;
            }
            case SDL_CONTROLLERAXISMOTION: {
                if (e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX && e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY) break;
                // Past half way is a push, back under a quarter is the middle again.
                const int value = e.caxis.value;
                int& held = e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ? stickX_ : stickY_;
                const int now = value > 16384 ? 1 : value < -16384 ? -1 : (value > -8192 && value < 8192) ? 0 : held;
                if (now != held && now != 0 && h.padButton) {
                    if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                        h.padButton(now > 0 ? PadButton::Right : PadButton::Left);
                    else
                        h.padButton(now > 0 ? PadButton::Down : PadButton::Up);
                }
                held = now;
                break;
            }
            case SDL_FINGERMOTION:
                if (touchFinger_ != e.tfinger.fingerId + 1 || !h.pointerMove) break;
                h.pointerMove({e.tfinger.x * static_cast<float>(drawableWidth()),
                               e.tfinger.y * static_cast<float>(drawableHeight())});
                break;
            case SDL_FINGERUP:
                if (touchFinger_ != e.tfinger.fingerId + 1) break;
                touchFinger_ = 0;
                if (h.pointerUp)
                    h.pointerUp({e.tfinger.x * static_cast<float>(drawableWidth()),
                                 e.tfinger.y * static_cast<float>(drawableHeight())});
                break;
            case SDL_KEYDOWN:
                if (e.key.repeat) break;
                if (KeyOf(e.key.keysym.sym) == WindowKey::F11) {
                    ToggleFullscreen();
                } else if (h.keyDown) {
                    h.keyDown(KeyOf(e.key.keysym.sym));
                }
                break;
            case SDL_KEYUP:
                if (h.keyUp) h.keyUp(KeyOf(e.key.keysym.sym));
                break;
            default:
                break;
        }
    }
}

bool SdlWindow::OpenAudio(MixerAudio& mixer) {
    // Sound is started apart from video, so a machine without it still gets its window.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{}, have{};
    // The open call permits no changes to this format, so SDL converts for the hardware and the
    // mixer can keep to its own rate in mono floats.
    want.freq = mixer.outputRate();
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    // No callback: the main thread queues mixed samples each frame.
    audioDevice_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!audioDevice_) return false;
    // SDL opens devices paused; nothing queued would play without this.
    SDL_PauseAudioDevice(audioDevice_, 0);
    return true;
}

void SdlWindow::PumpAudio(MixerAudio& mixer) {
    if (!audioDevice_) return;
    // About 80 ms ahead: enough to ride out a slow frame, short enough that a bat hit is heard
    // with its picture.
    const Uint32 target = static_cast<Uint32>(mixer.outputRate() * 0.08) * sizeof(float);
    // Sizes are in bytes. At a rate of 48000 the target is 3840 samples, or 15360 bytes; with
    // 10240 bytes still queued, 5120 are missing and 1280 samples get mixed.
    Uint32 queued = SDL_GetQueuedAudioSize(audioDevice_);
    if (queued >= target) return;
    int frames = static_cast<int>((target - queued) / sizeof(float));
    // Never more than the target: sized once.
    if (audioBuffer_.size() < static_cast<size_t>(frames)) audioBuffer_.resize(target / sizeof(float));
    mixer.Mix(audioBuffer_.data(), frames);
    // SDL copies the samples into its queue, so the buffer can be overwritten next frame.
    SDL_QueueAudio(audioDevice_, audioBuffer_.data(), static_cast<Uint32>(frames * sizeof(float)));
}

}  // namespace engine
