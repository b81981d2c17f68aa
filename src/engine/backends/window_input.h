#pragma once
// What a windowed backend does with the player's input, kept free of any window library so the
// headless tests check it: window pixels map to the 1920x1080 reference layout, which runs on
// to the window's edges, and keys become taps on the widgets they stand for.
#include <string>
#include <vector>

#include "engine/ui/reference_viewport.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace engine {

// Keys the window reports, beside the engine's own.
enum class WindowKey { Left, Right, A, D, Space, Return, P, Escape, Q, R, F11, Other };

// A game controller's buttons, by place (SDL's game controller layout); the stick is read as
// the pad's four directions.
enum class PadButton { South, East, West, North, LeftShoulder, RightShoulder, Start, Back, Up, Down, Left, Right };

// A key that presses a widget: the first of `widgetPaths` that is active in the scene is tapped.
struct KeyBinding {
    std::vector<WindowKey> keys;
    std::vector<std::string> widgetPaths;
};

struct WindowInputConfig {
    std::vector<KeyBinding> bindings;
    // Keys that tap the ground where no widget is.
    std::vector<WindowKey> groundTapKeys{WindowKey::Space, WindowKey::Return};
    // Escape in this scene (when no binding took it) asks the window to close.
    std::string quitScene = "Menu";
    // Development keys (R reloads the first scene at once, whatever is being played): they reach
    // the game only when this is on.
    std::vector<WindowKey> devKeys{WindowKey::R};
    bool devKeysOn = false;
};

class WindowInput {
public:
    explicit WindowInput(WindowInputConfig config) : config_(std::move(config)) {}
    void SetViewport(ReferenceViewport viewport) { viewport_ = viewport; }
    // The window's drawable size: the pointer's mapping, and the UI's screen to match it.
    void FitWindow(float width, float height, UiSystem& ui);
    const ReferenceViewport& viewport() const { return viewport_; }

    // A mouse button or touch, at window pixels.
    void PointerDown(Input& input, Vec2 windowPoint) const;
    void PointerUp(Input& input, Vec2 windowPoint) const;
    void PointerMove(Input& input, Vec2 windowPoint) const;
    // A key press; true when it asks the application to quit.
    bool KeyDown(Input& input, const Scene& scene, const UiSystem& ui, WindowKey key) const;
    void KeyUp(Input& input, WindowKey key) const;

    // A controller button. In a delivery a shoulder or face button presses the hit button on
    // its side and Start pauses; elsewhere the pad and the stick move a focus from control to
    // control, South presses the focused one (or taps the ground when nothing is focused), East
    // and Start go back as Escape does. Never quits.
    void PadButtonDown(Input& input, const Scene& scene, const UiSystem& ui, PadButton button);
    // The focused control's centre in reference pixels; false when no control is focused.
    bool Focus(const UiSystem& ui, Vec2& centre) const;

    // A point of the reference layout with no widget on it, for a tap meant for the scene.
    static Vec2 EmptyGround(const UiSystem& ui);

private:
    // The centre of the first showing widget bound to `key`; false when none shows.
    bool BindingTarget(const Scene& scene, WindowKey key, Vec2& centre) const;
    bool PressBinding(Input& input, const Scene& scene, WindowKey key) const;
    void MoveFocus(const UiSystem& ui, Vec2 direction);
    // A development key while they are off.
    bool Ignored(WindowKey key) const;
    WindowInputConfig config_;
    // The focused control, by a point inside it: widgets come and go with their screens, and a
    // point that no longer lands on an open control means no focus.
    Vec2 focus_{-1.0f, -1.0f};
    ReferenceViewport viewport_;
};

}  // namespace engine
