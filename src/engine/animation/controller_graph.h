#pragma once
// A checked, indexed view of an animator controller: names resolved to indices once, so a
// misspelt state, clip or parameter fails when the animator is made, not in the middle of play.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/animation.h"

namespace engine {

class ControllerGraph {
public:
    struct ConditionRef {
        int parameter;
        ConditionMode mode;
        float threshold;
    };
    struct TransitionRef {
        int from;  // -1: any state
        int to;
        std::vector<ConditionRef> conditions;
        bool hasExitTime;
        float exitTime;
        float duration;
        bool usesTrigger;
    };
    struct StateRef {
        const StateDef* def;
        const AnimationClip* clip;
        int speedParameter;  // -1: none
        int clipIndex;       // ClipIndex(clip)
    };

    explicit ControllerGraph(std::shared_ptr<const AnimatorController> controller);

    const std::vector<ParameterDef>& parameters() const { return controller_->parameters; }
    const std::vector<StateRef>& states() const { return states_; }
    const std::vector<TransitionRef>& transitions() const { return transitions_; }
    // Indices of the transitions that can leave a state (its own and those from any state), in
    // the controller's order.
    const std::vector<int>& TransitionsFrom(int state) const {
        return transitionsFrom_[static_cast<size_t>(state)];
    }
    int defaultState() const { return defaultState_; }

    // Throw std::logic_error for unknown names or, with a type, a parameter of another type.
    int ParameterIndex(const std::string& name) const;
    int ParameterIndex(const std::string& name, ParameterType type) const;
    int StateIndex(const std::string& name) const;
    // Clips are counted for per-clip caches: the controller's own, then the empty clip.
    int clipCount() const { return static_cast<int>(controller_->clips.size()) + 1; }

private:
    // Position in the controller's clip list.
    int ClipIndex(const AnimationClip* clip) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::unordered_map<std::string, int> parameterIndex_;
    std::unordered_map<std::string, int> stateIndex_;
    std::vector<StateRef> states_;
    std::vector<TransitionRef> transitions_;
    std::vector<std::vector<int>> transitionsFrom_;
    int defaultState_ = 0;
};

// Played by states that name no clip: one still second.
const AnimationClip& EmptyClip();

}  // namespace engine
