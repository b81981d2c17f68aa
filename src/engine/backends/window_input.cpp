/*
 * Turns window pointer, key and controller events into events queued on Input. Pointer positions
 * pass through viewport_, while keys and pad buttons are first tried as taps on the centre of a
 * bound widget that is active in the scene. The viewport has to match the current window before
 * pointer events arrive, or they map to the wrong place. Pad focus is held as a point and looked
 * up in the UI again at each use, so no widget pointer outlives a call.
 */
#include "engine/backends/window_input.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Writes `out` only when it returns true; A, D, Space, F11 and Other have no engine key and give
// false.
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

// Takes a point already in reference coordinates, such as a widget's centre, so it must not go
// through ToReference again.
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

void WindowInput::PointerMove(Input& input, Vec2 windowPoint) const {
    input.QueuePointerMove(viewport_.ToReference(windowPoint));
}

Vec2 WindowInput::EmptyGround(const UiSystem& ui) {
    // The middle of the screen first: that is where a player taps the pitch.
    const Vec2 screen = ui.screenSize();
    // Rows change slowest: all nine columns at 0.55 of the height are tried before 0.7. On a
    // 1920x1080 screen the first probe is (960, 594), the second (768, 594).
    for (float y : {0.55f, 0.7f, 0.4f, 0.85f, 0.25f, 0.95f, 0.05f})
        for (float x : {0.5f, 0.4f, 0.6f, 0.3f, 0.7f, 0.2f, 0.8f, 0.1f, 0.9f}) {
            Vec2 p{x * screen.x, y * screen.y};
            if (!ui.WidgetAt(p)) return p;
        }
    // With a widget under all 63 probes the first point is returned anyway, so callers get a point
    // in every case.
    return {screen.x * 0.5f, screen.y * 0.55f};
}

bool WindowInput::Ignored(WindowKey key) const {
    return !config_.devKeysOn && std::find(config_.devKeys.begin(), config_.devKeys.end(), key) != config_.devKeys.end();
}

// Goes through bindings and their paths in configured order. A missing or inactive object, or one
// without a RectTransform, is passed over, and later bindings of the same key still get their
// turn. `centre` is untouched on false.
bool WindowInput::BindingTarget(const Scene& scene, WindowKey key, Vec2& centre) const {
    for (const KeyBinding& binding : config_.bindings) {
        if (std::find(binding.keys.begin(), binding.keys.end(), key) == binding.keys.end()) continue;
        for (const std::string& path : binding.widgetPaths) {
            SceneObject* target = scene.FindPath(path);
            if (!target || !target->activeInHierarchy()) continue;
            auto* rect = target->GetComponent<RectTransform>();
            if (!rect) continue;
            centre = rect->ScreenRect().Center();
            return true;
        }
    }
    return false;
}

bool WindowInput::PressBinding(Input& input, const Scene& scene, WindowKey key) const {
    Vec2 centre;
    if (!BindingTarget(scene, key, centre)) return false;
    Tap(input, centre);
    return true;
}

// A widget that is not interactable counts as no focus, even with the point still on it.
bool WindowInput::Focus(const UiSystem& ui, Vec2& centre) const {
    const Selectable* widget = ui.WidgetAt(focus_);
    if (!widget || !widget->interactable()) return false;
    centre = widget->object().GetComponent<RectTransform>()->ScreenRect().Center();
    return true;
}

void WindowInput::MoveFocus(const UiSystem& ui, Vec2 direction) {
    std::vector<const Selectable*> widgets;
    ui.OpenWidgets(widgets);
    Vec2 from;
    const bool focused = Focus(ui, from);
    // With nothing focused, the first move picks the control nearest the top left.
    if (!focused) from = {-1000.0f * direction.x - 1.0f, -1000.0f * direction.y - 1.0f};
    const Selectable* best = nullptr;
    float bestScore = 0.0f;
    for (const Selectable* w : widgets) {
        const Vec2 c = w->object().GetComponent<RectTransform>()->ScreenRect().Center();
        const Vec2 d = c - from;
        const float along = d.x * direction.x + d.y * direction.y;
        // Drops controls behind or level with the focus, and the focused one itself, whose offset
        // is zero.
        if (focused && along <= 1.0f) continue;
        // Straight ahead wins over a little nearer but off to the side.
        const float aside = std::fabs(d.x * direction.y - d.y * direction.x);
        // Moving right, a control 100 ahead and 60 aside scores 220 and loses to one 200 straight
        // ahead, which scores 200. On equal scores the earlier widget stays.
        const float score = focused ? along + 2.0f * aside : std::fabs(d.x) + std::fabs(d.y);
        if (!best || score < bestScore) {
            best = w;
            bestScore = score;
        }
    }
    // With nothing found in that direction the focus stays where it was.
    if (best) focus_ = best->object().GetComponent<RectTransform>()->ScreenRect().Center();
}

void WindowInput::PadButtonDown(Input& input, const Scene& scene, const UiSystem& ui, PadButton button) {
    // In a delivery (a hit button showing) the pad is for batting.
    Vec2 hit;
    // Only whether either hit widget shows matters here; `hit` is not used, as PressBinding finds
    // the centre again.
    if (BindingTarget(scene, WindowKey::Left, hit) || BindingTarget(scene, WindowKey::Right, hit)) {
        const bool left = button == PadButton::LeftShoulder || button == PadButton::West || button == PadButton::Left;
        const bool right = button == PadButton::RightShoulder || button == PadButton::East ||
                           button == PadButton::North || button == PadButton::South || button == PadButton::Right;
        if (left) PressBinding(input, scene, WindowKey::Left);
        if (right) PressBinding(input, scene, WindowKey::Right);
        if (button == PadButton::Start || button == PadButton::Back) PressBinding(input, scene, WindowKey::Escape);
        return;
    }
    Vec2 centre;
    switch (button) {
        case PadButton::Up: MoveFocus(ui, {0.0f, -1.0f}); break;
        case PadButton::Down: MoveFocus(ui, {0.0f, 1.0f}); break;
        case PadButton::Left: MoveFocus(ui, {-1.0f, 0.0f}); break;
        case PadButton::Right: MoveFocus(ui, {1.0f, 0.0f}); break;
        case PadButton::South:
            if (Focus(ui, centre))
                Tap(input, centre);
            else
                Tap(input, EmptyGround(ui));
            break;
        case PadButton::East:
        case PadButton::Start:
        case PadButton::Back:
            // The result is dropped: with no Escape binding showing, the button does nothing.
            PressBinding(input, scene, WindowKey::Escape);
            break;
        default:
            break;
    }
}

// The order sets priority: a showing bound widget takes the key before a ground tap, and both come
// before quitting or queuing an engine key.
bool WindowInput::KeyDown(Input& input, const Scene& scene, const UiSystem& ui, WindowKey key) const {
    if (Ignored(key)) return false;
    if (PressBinding(input, scene, key)) return false;
    if (std::find(config_.groundTapKeys.begin(), config_.groundTapKeys.end(), key) != config_.groundTapKeys.end()) {
        Tap(input, EmptyGround(ui));
        return false;
    }
    if (key == WindowKey::Escape && scene.name() == config_.quitScene) return true;
    Key engineKey;
    if (EngineKey(key, engineKey)) input.QueueKeyDown(engineKey);
    return false;
}

// Does not ask whether the press became a tap, so a release can be queued for a key whose press
// was not.
void WindowInput::KeyUp(Input& input, WindowKey key) const {
    if (Ignored(key)) return;
    Key engineKey;
    if (EngineKey(key, engineKey)) input.QueueKeyUp(engineKey);
}

}  // namespace engine
