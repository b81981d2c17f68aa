#pragma once
// Pointer and keyboard state for the current frame. Backends and scripted sources queue events;
// the engine applies them at the start of each frame. Pointer positions are in the 1920x1080
// reference layout of the UI (a backend maps window pixels to it before queueing).
//
// A pointer press goes to the UI first: when it lands on a widget that takes the pointer (a
// button, slider or dropdown, greyed out or not), that widget consumes it. Only a press on empty
// space is a tap for the scene.
#include <array>
#include <functional>
#include <vector>

#include "platform/maths.h"

namespace engine {

enum class Key { Q, R, Space, Escape, Left, Right, Return, P, Count };

class Input {
public:
    // The primary fire input (a tap, or the primary mouse button) went down this frame on empty
    // space: a tap for the scene. A press that a widget consumed is not one.
    bool GetPrimaryDown() const { return primaryDown_; }
    // The primary fire input went down this frame on a widget, which consumed it.
    bool GetPrimaryDownOnWidget() const { return primaryDownOnWidget_; }
    // Held since a press, wherever it landed.
    bool GetPrimary() const { return primaryHeld_; }
    // Last pointer position, reference pixels.
    Vec2 pointerPosition() const { return pointer_; }
    bool GetKeyDown(Key key) const { return keyDown_[static_cast<int>(key)]; }
    bool GetKey(Key key) const { return keyHeld_[static_cast<int>(key)]; }

    // Queued for the next frame.
    void QueuePointerDown(Vec2 point) { queue_.push_back({EventKind::PointerDown, point, Key::Count}); }
    void QueuePointerUp(Vec2 point) { queue_.push_back({EventKind::PointerUp, point, Key::Count}); }
    void QueueKeyDown(Key key) { queue_.push_back({EventKind::KeyDown, {}, key}); }
    void QueueKeyUp(Key key) { queue_.push_back({EventKind::KeyUp, {}, key}); }

    enum class EventKind { PointerDown, PointerUp, KeyDown, KeyUp };
    struct Event {
        EventKind kind;
        Vec2 point;
        Key key;
    };

private:
    friend class Engine;
    // Engine: clears the per-frame flags and applies the queue in order. Each pointer press is
    // offered to `pressWidget` first, which presses the widget under it and returns true when
    // one consumed it.
    void BeginFrame(const std::function<bool(Vec2)>& pressWidget) {
        primaryDown_ = false;
        primaryDownOnWidget_ = false;
        keyDown_.fill(false);
        // Taken first: a widget's handler may queue input for the next frame.
        std::vector<Event> events;
        events.swap(queue_);
        for (const Event& e : events) {
            switch (e.kind) {
                case EventKind::PointerDown:
                    primaryHeld_ = true;
                    pointer_ = e.point;
                    if (pressWidget && pressWidget(e.point))
                        primaryDownOnWidget_ = true;
                    else
                        primaryDown_ = true;
                    break;
                case EventKind::PointerUp:
                    primaryHeld_ = false;
                    pointer_ = e.point;
                    break;
                case EventKind::KeyDown:
                    keyDown_[static_cast<int>(e.key)] = keyHeld_[static_cast<int>(e.key)] = true;
                    break;
                case EventKind::KeyUp:
                    keyHeld_[static_cast<int>(e.key)] = false;
                    break;
            }
        }
    }

    static constexpr int kKeys = static_cast<int>(Key::Count);
    bool primaryDown_ = false;
    bool primaryDownOnWidget_ = false;
    bool primaryHeld_ = false;
    Vec2 pointer_{0.0f};
    std::array<bool, kKeys> keyDown_{};
    std::array<bool, kKeys> keyHeld_{};
    std::vector<Event> queue_;
};

}  // namespace engine
