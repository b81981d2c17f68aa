#pragma once
// The SDL2 backend: a window with an OpenGL 3.3 core context, its events, the audio device and
// the clock. One frame at a time, so a browser can drive it from its own frame callback.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/backends/window_input.h"

struct SDL_Window;

namespace engine {

class MixerAudio;

struct SdlWindowDef {
    std::string title = "Cricket";
    int width = 1280;
    int height = 720;
    // Never shown: screenshots and benchmarks.
    bool hidden = false;
    bool vsync = true;
};

class SdlWindow {
public:
    ~SdlWindow();
    // Opens the window and its GL context; null and a one-line reason when there is no display
    // or no usable GL. With no X or Wayland display and `allowOffscreen`, SDL's offscreen
    // driver gives a context with no window at all.
    static std::unique_ptr<SdlWindow> Open(const SdlWindowDef& def, bool allowOffscreen, std::string& error);

    // The GL loader for the renderer.
    static void* GetProcAddress(const char* name);
    int drawableWidth() const;
    int drawableHeight() const;
    bool offscreen() const { return offscreen_; }
    void ToggleFullscreen();
    void Present();

    struct Handlers {
        std::function<void(Vec2 windowPoint)> pointerDown;
        std::function<void(Vec2 windowPoint)> pointerUp;
        std::function<void(Vec2 windowPoint)> pointerMove;
        std::function<void(WindowKey key)> keyDown;
        std::function<void(WindowKey key)> keyUp;
        std::function<void()> quit;
        // A game controller's button, or its stick pushed past half way.
        std::function<void(PadButton button)> padButton;
        // Called before each event's own handler with how long ago it happened, real seconds
        // (SDL stamps each event as it arrives; in the browser, as the page's event fires).
        std::function<void(double seconds)> eventAge;
    };
    // Handles every pending event now, so a press counts in the frame it arrives.
    void PollEvents(const Handlers& handlers);

    // Opens the sound device; with none, the mixer runs silently and this says false.
    bool OpenAudio(MixerAudio& mixer);
    // Keeps the device a little ahead of the game, mixing on this thread.
    void PumpAudio(MixerAudio& mixer);

    // Seconds since the window opened, from the high-resolution clock.
    double Now() const;

private:
    SdlWindow() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    unsigned audioDevice_ = 0;
    // The samples mixed for the device, kept from frame to frame so pumping allocates nothing.
    std::vector<float> audioBuffer_;
    bool offscreen_ = false;
    bool fullscreen_ = false;
    // Where the window stood and how large it was before F11 made it cover its display.
    struct {
        int x = 0, y = 0, w = 0, h = 0;
    } windowed_;
    bool presented_ = false;
    unsigned long long start_ = 0;
    // The finger that is the pointer, plus one; 0 while no finger is down.
    long long touchFinger_ = 0;
    // Where the left stick points, -1, 0 or 1 on each axis: a push counts once.
    int stickX_ = 0, stickY_ = 0;
};

}  // namespace engine
