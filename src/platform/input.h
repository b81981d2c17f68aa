#pragma once
// Pointer and keyboard state for the current frame. Backends and scripted sources queue events;
// the engine applies them at the start of each frame.
#include <array>
#include <vector>

#include "platform/maths.h"

namespace engine {

enum class Key { Q, R, Space, Escape, Left, Right, Return, P, Count };

class Input {
public:
    // The primary fire input (a tap, or the primary mouse button) went down this frame.
    bool GetPrimaryDown() const { return primaryDown_; }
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
    // Engine: clears the per-frame flags, applies the queue and returns the pointer presses
    // in order, for the UI to route.
    std::vector<Vec2> BeginFrame() {
        primaryDown_ = false;
        keyDown_.fill(false);
        std::vector<Vec2> presses;
        for (const Event& e : queue_) {
            switch (e.kind) {
                case EventKind::PointerDown:
                    primaryDown_ = primaryHeld_ = true;
                    pointer_ = e.point;
                    presses.push_back(e.point);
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
        queue_.clear();
        return presses;
    }

    static constexpr int kKeys = static_cast<int>(Key::Count);
    bool primaryDown_ = false;
    bool primaryHeld_ = false;
    Vec2 pointer_{0.0f};
    std::array<bool, kKeys> keyDown_{};
    std::array<bool, kKeys> keyHeld_{};
    std::vector<Event> queue_;
};

}  // namespace engine
