#pragma once
// A position tween on scaled time: loops, back-and-forth, and a completion callback.
#include <functional>

#include "platform/scene.h"

namespace engine {

struct TweenDef {
    Vec3 to{0.0f};
    float duration = 1.0f;
    // Passes to play; -1 plays forever. A back-and-forth pass counts out and back as two.
    int loops = 1;
    bool pingPong = false;
    // Tween the local position instead of the world position.
    bool local = false;
    std::function<void()> onComplete;
};

class PositionTween : public Behaviour {
public:
    explicit PositionTween(TweenDef def) : def_(std::move(def)) {}
    void Start() override;
    void Update() override;
    bool finished() const { return finished_; }
    void Kill() { finished_ = true; }

private:
    TweenDef def_;
    Vec3 from_{0.0f};
    float elapsed_ = 0.0f;
    int passesDone_ = 0;
    bool finished_ = false;
};

}  // namespace engine
