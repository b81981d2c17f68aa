#pragma once
// Pointer and keyboard state for the current frame. Backends and scripted sources queue events;
// the engine applies them in the frame after they are queued, each once physics has reached its
// moment (the scaled game time it happened at), so a press is judged by where the ball was when
// it was made, not by the frame that happens to handle it. Pointer positions are in the 1920x1080
// reference layout of the UI (a backend maps window pixels to it before queueing).
//
// A pointer press goes to the UI first: when it lands on a widget that takes the pointer (a
// button, slider or dropdown, greyed out or not), that widget consumes it. Only a press on empty
// space is a tap for the scene.
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "platform/maths.h"

namespace engine {

enum class Key { Q, R, Space, Escape, Left, Right, Return, P, Count };

class Input {
public:
    static constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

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
    void QueuePointerDown(Vec2 point) { Queue({EventKind::PointerDown, point, Key::Count}); }
    void QueuePointerUp(Vec2 point) { Queue({EventKind::PointerUp, point, Key::Count}); }
    // The held pointer moved (a drag): it moves the widget it pressed, never a tap.
    void QueuePointerMove(Vec2 point) { Queue({EventKind::PointerMove, point, Key::Count}); }
    void QueueKeyDown(Key key) { Queue({EventKind::KeyDown, {}, key}); }
    void QueueKeyUp(Key key) { Queue({EventKind::KeyUp, {}, key}); }

    // How events queued from now on are stamped. Unstamped (the default) events happened as the
    // frame began: they apply at its start, as they always have. A backend that knows when its
    // events happened gives their age, in real seconds before the frame they are queued for; a
    // scripted player that acts at exact game times gives the scaled moment itself.
    void StampQueuedByAge(double realSeconds) { stampAge_ = realSeconds < 0.0 ? 0.0 : realSeconds, stampMoment_ = kNone; }
    void StampQueuedAt(double moment) { stampMoment_ = moment, stampAge_ = kNone; }
    void StopStamping() { stampAge_ = stampMoment_ = kNone; }

    // The scaled game time of the event being handled now (a widget's press handler reads it);
    // NaN outside the handling of an event.
    double pressMoment() const { return applyingMoment_; }

    enum class EventKind { PointerDown, PointerUp, PointerMove, KeyDown, KeyUp };
    struct Event {
        EventKind kind;
        Vec2 point;
        Key key;
        // Real seconds before the frame, or the scaled moment; NaN when not given.
        double age = kNone;
        double moment = kNone;
    };

private:
    friend class Engine;

    void Queue(Event e) {
        e.age = stampAge_;
        e.moment = stampMoment_;
        queue_.push_back(e);
    }

    // Engine: clears the per-frame flags and takes the queue for this frame, giving each event
    // its moment. The frame runs from scaled time `frameStart` to `frameEnd`; `realDelta` real
    // seconds long. Taken first: a widget's handler may queue input for the next frame.
    void BeginFrame(double frameStart, double frameEnd, double realDelta) {
        primaryDown_ = false;
        primaryDownOnWidget_ = false;
        keyDown_.fill(false);
        due_.clear();
        dueNext_ = 0;
        due_.swap(queue_);
        const double scale = realDelta > 0.0 ? (frameEnd - frameStart) / realDelta : 0.0;
        for (Event& e : due_) {
            if (!std::isnan(e.moment)) continue;
            if (std::isnan(e.age))
                e.moment = frameStart;
            else
                e.moment = std::fmax(frameStart, std::fmin(frameEnd, frameEnd - e.age * scale));
        }
    }
    // Engine: applies, in order, the taken events that happened before `before` (the scaled time
    // from which the next physics step would be the one to judge them); all of them when
    // `before` is infinite. Each pointer press is offered to `pressWidget` first, which presses
    // the widget under it and returns true when one consumed it. An event waits for every one
    // queued before it.
    void ApplyDue(double before, const std::function<bool(Vec2)>& pressWidget) {
        for (; dueNext_ < due_.size() && due_[dueNext_].moment < before; ++dueNext_) {
            const Event e = due_[dueNext_];
            applyingMoment_ = e.moment;
            Apply(e, pressWidget);
            applyingMoment_ = kNone;
        }
    }
    // The moment of the first taken event not yet applied, or infinity.
    double NextDueMoment() const {
        return dueNext_ < due_.size() ? due_[dueNext_].moment : std::numeric_limits<double>::infinity();
    }

    void Apply(const Event& e, const std::function<bool(Vec2)>& pressWidget) {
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
            case EventKind::PointerMove:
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

    static constexpr int kKeys = static_cast<int>(Key::Count);
    bool primaryDown_ = false;
    bool primaryDownOnWidget_ = false;
    bool primaryHeld_ = false;
    Vec2 pointer_{0.0f};
    std::array<bool, kKeys> keyDown_{};
    std::array<bool, kKeys> keyHeld_{};
    std::vector<Event> queue_;
    std::vector<Event> due_;
    std::size_t dueNext_ = 0;
    double stampAge_ = kNone;
    double stampMoment_ = kNone;
    double applyingMoment_ = kNone;
};

}  // namespace engine
