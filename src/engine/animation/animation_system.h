#pragma once
#include <vector>

#include "platform/animation.h"

namespace engine {

// Advances every enabled animator on an active object, in the order they were attached.
class AnimationSystem {
public:
    void Add(Animator* animator);
    void Remove(Animator* animator);
    void Advance(float deltaTime);
    // Off: every advance writes its pose at once, as a reference the deferred poses must match.
    void SetDeferPoses(bool defer) { deferPoses_ = defer; }

private:
    std::vector<Animator*> animators_;
    bool deferPoses_ = true;
};

}  // namespace engine
