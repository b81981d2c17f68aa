#include "engine/animation/animation_system.h"

#include <algorithm>

namespace engine {

void AnimationSystem::Add(Animator* animator) {
    if (std::find(animators_.begin(), animators_.end(), animator) == animators_.end())
        animators_.push_back(animator);
}

void AnimationSystem::Remove(Animator* animator) {
    // Only cleared here: an animation event may remove an animator while the list is walked.
    std::replace(animators_.begin(), animators_.end(), animator, static_cast<Animator*>(nullptr));
}

void AnimationSystem::Advance(float deltaTime) {
    // Animators added by an event during this pass start with the next one.
    const size_t count = animators_.size();
    for (size_t i = 0; i < count; ++i) {
        Animator* animator = animators_[i];
        if (animator && animator->IsActiveAndEnabled()) animator->Advance(deltaTime, deferPoses_);
    }
    animators_.erase(std::remove(animators_.begin(), animators_.end(), nullptr), animators_.end());
}

}  // namespace engine
