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

private:
    std::vector<Animator*> animators_;
};

}  // namespace engine
