/*
 * Turns window positions and keys into the engine's queued input. Positions go through the
 * viewport that FitWindow last stored, so it must run before the first press and again after a
 * resize. A key press is tried as a widget binding, then a ground tap, then a quit request, and
 * only then queued as a plain key.
 */
#include "engine/backends/window_input.h"

#include <algorithm>

namespace engine {

namespace {

// On false, out is left unset, so callers must check the result before using it.
bool EngineKey(WindowKey key, Key& out) {
    switch (key) {
        case WindowKey::Q: out = Key::Q; return true;
        case WindowKey::R: out = Key::R; return true;
        case WindowKey::Left: out = Key::Left; return true;
        case WindowKey::Right: out = Key::Right; return true;
        case WindowKey::P: out = Key::P; return true;
        case WindowKey::Escape: out = Key::Escape; return true;
        case WindowKey::Return: out = Key::Return; return true;
        default: return false;
    }
}

// Takes a point already in the reference layout; window pixels would land in the wrong place.
void Tap(Input& input, Vec2 point) {
    input.QueuePointerDown(point);
    input.QueuePointerUp(point);
}

}  // namespace

void WindowInput::FitWindow(float width, float height, UiSystem& ui) {
    viewport_ = ReferenceViewport::Fit(width, height);
    ui.SetScreenSize(viewport_.screen);
}

void WindowInput::PointerDown(Input& input, Vec2 windowPoint) const {
    input.QueuePointerDown(viewport_.ToReference(windowPoint));
}

void WindowInput::PointerUp(Input& input, Vec2 windowPoint) const {
    input.QueuePointerUp(viewport_.ToReference(windowPoint));
}

Vec2 WindowInput::EmptyGround(const UiSystem& ui) {
    // The middle of the screen first: that is where a player taps the pitch.
    const Vec2 screen = ui.screenSize();
    // On a 1920x1080 screen the first try is (960, 594). If all 63 points are covered, that same
    // point is returned, and the tap then lands on a widget.
    for (float y : {0.55f, 0.7f, 0.4f, 0.85f, 0.25f, 0.95f, 0.05f})
        for (float x : {0.5f, 0.4f, 0.6f, 0.3f, 0.7f, 0.2f, 0.8f, 0.1f, 0.9f}) {
            Vec2 p{x * screen.x, y * screen.y};
            if (!ui.WidgetAt(p)) return p;
        }
    return {screen.x * 0.5f, screen.y * 0.55f};
}

bool WindowInput::KeyDown(Input& input, const Scene& scene, const UiSystem& ui, WindowKey key) const {
    // A binding whose widgets are all missing or inactive does not use up the key: the search goes
    // on to later bindings and then to the cases below.
    for (const KeyBinding& binding : config_.bindings) {
        if (std::find(binding.keys.begin(), binding.keys.end(), key) == binding.keys.end()) continue;
        for (const std::string& path : binding.widgetPaths) {
            SceneObject* target = scene.FindPath(path);
            if (!target || !target->activeInHierarchy()) continue;
            auto* rect = target->GetComponent<RectTransform>();
            if (!rect) continue;
            Tap(input, rect->ScreenRect().Center());
            return false;
        }
    }
    if (std::find(config_.groundTapKeys.begin(), config_.groundTapKeys.end(), key) != config_.groundTapKeys.end()) {
        Tap(input, EmptyGround(ui));
        return false;
    }
    if (key == WindowKey::Escape && scene.name() == config_.quitScene) return true;
    Key engineKey;
    if (EngineKey(key, engineKey)) input.QueueKeyDown(engineKey);
    return false;
}

// Bindings are not consulted, so a key whose press became a tap still queues its release.
void WindowInput::KeyUp(Input& input, WindowKey key) const {
    Key engineKey;
    if (EngineKey(key, engineKey)) input.QueueKeyUp(engineKey);
}

}  // namespace engine
