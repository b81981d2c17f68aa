/*
 * Turns an animator controller's name-based data into indices and pointers, so names are resolved
 * once at construction. The constructor works in dependency order: parameters and clips first,
 * then the states that refer to them, then the transitions that refer to states and parameters.
 * Duplicate or unknown names, mismatched parameter types, unsorted keys and non-positive clip
 * lengths throw std::logic_error, so no graph is built from them. The lookup methods serve the
 * constructor and use the same maps it fills.
 */
#include "engine/animation/controller_graph.h"

#include <stdexcept>

namespace engine {

namespace {
const char* TypeName(ParameterType type) {
    switch (type) {
        case ParameterType::Trigger: return "trigger";
        case ParameterType::Float: return "float";
        case ParameterType::Bool: return "bool";
    }
    return "?";
}

// A condition's mode fixes the parameter type it may test: Less on a Bool parameter makes
// ParameterIndex throw.
ParameterType TypeFor(ConditionMode mode) {
    switch (mode) {
        case ConditionMode::Trigger: return ParameterType::Trigger;
        case ConditionMode::If:
        case ConditionMode::IfNot: return ParameterType::Bool;
        case ConditionMode::Greater:
        case ConditionMode::Less: return ParameterType::Float;
    }
    return ParameterType::Trigger;
}

// Equal neighbouring times pass; only a step back in time throws.
void CheckKeysSorted(const AnimationClip& clip, const JointTrack& track, const std::vector<Keyframe>& keys) {
    for (size_t i = 1; i < keys.size(); ++i)
        if (keys[i].time < keys[i - 1].time)
            throw std::logic_error("clip \"" + clip.name + "\": keys of joint \"" + track.joint +
                                   "\" are not in time order");
}
}  // namespace

// One static object, so its address is the same on every call; ClipIndex recognises it by that
// address.
const AnimationClip& EmptyClip() {
    static const AnimationClip empty{"", 1.0f, false, {}, {}};
    return empty;
}

ControllerGraph::ControllerGraph(std::shared_ptr<const AnimatorController> controller)
    : controller_(std::move(controller)) {
    if (!controller_) throw std::logic_error("an animator needs a controller");
    const AnimatorController& c = *controller_;

    for (size_t i = 0; i < c.parameters.size(); ++i)
        if (!parameterIndex_.emplace(c.parameters[i].name, static_cast<int>(i)).second)
            throw std::logic_error("animator parameter \"" + c.parameters[i].name + "\" declared twice");

    // The pointers refer to elements of the controller's own clip array, which controller_ keeps
    // alive.
    std::unordered_map<std::string, const AnimationClip*> clips;
    for (const AnimationClip& clip : c.clips) {
        // Written as a negated test so that a NaN length is rejected too.
        if (!(clip.length > 0.0f)) throw std::logic_error("clip \"" + clip.name + "\" needs a positive length");
        for (const JointTrack& track : clip.tracks) {
            CheckKeysSorted(clip, track, track.position);
            CheckKeysSorted(clip, track, track.eulerAngles);
        }
        if (!clips.emplace(clip.name, &clip).second)
            throw std::logic_error("clip \"" + clip.name + "\" declared twice");
    }

    if (c.states.empty()) throw std::logic_error("an animator controller needs at least one state");
    for (size_t i = 0; i < c.states.size(); ++i) {
        const StateDef& s = c.states[i];
        if (!stateIndex_.emplace(s.name, static_cast<int>(i)).second)
            throw std::logic_error("animator state \"" + s.name + "\" declared twice");
        const AnimationClip* clip = &EmptyClip();
        if (!s.clip.empty()) {
            auto it = clips.find(s.clip);
            if (it == clips.end())
                throw std::logic_error("state \"" + s.name + "\" plays unknown clip \"" + s.clip + "\"");
            clip = it->second;
        }
        // -1 marks a state with no speed parameter.
        int speedParameter = s.speedParameter.empty() ? -1 : ParameterIndex(s.speedParameter, ParameterType::Float);
        states_.push_back({&s, clip, speedParameter, ClipIndex(clip)});
    }
    // Needs the finished stateIndex_; with no name given, the first declared state is the default.
    defaultState_ = c.defaultState.empty() ? 0 : StateIndex(c.defaultState);

    for (const TransitionDef& t : c.transitions) {
        // A `from` of -1 means the transition can leave any state.
        TransitionRef ref{t.from.empty() ? -1 : StateIndex(t.from), StateIndex(t.to), {}, t.hasExitTime,
                          t.exitTime, t.duration, false};
        for (const Condition& cond : t.conditions) {
            ref.conditions.push_back({ParameterIndex(cond.parameter, TypeFor(cond.mode)), cond.mode, cond.threshold});
            ref.usesTrigger = ref.usesTrigger || cond.mode == ConditionMode::Trigger;
        }
        transitions_.push_back(std::move(ref));
    }
    // Lists keep declaration order. With two states and transitions from 1 and from -1, state 0
    // gets {1} and state 1 gets {0, 1}. A transition from any state is also listed under its own
    // target.
    transitionsFrom_.resize(states_.size());
    for (size_t s = 0; s < states_.size(); ++s)
        for (size_t t = 0; t < transitions_.size(); ++t)
            if (transitions_[t].from < 0 || transitions_[t].from == static_cast<int>(s))
                transitionsFrom_[s].push_back(static_cast<int>(t));
}

int ControllerGraph::ParameterIndex(const std::string& name) const {
    auto it = parameterIndex_.find(name);
    if (it == parameterIndex_.end()) throw std::logic_error("no animator parameter named \"" + name + "\"");
    return it->second;
}

// An unknown name throws in the untyped lookup, before the type is compared.
int ControllerGraph::ParameterIndex(const std::string& name, ParameterType type) const {
    int index = ParameterIndex(name);
    ParameterType actual = controller_->parameters[static_cast<size_t>(index)].type;
    if (actual != type)
        throw std::logic_error("animator parameter \"" + name + "\" is a " + TypeName(actual) + ", not a " +
                               TypeName(type));
    return index;
}

int ControllerGraph::StateIndex(const std::string& name) const {
    auto it = stateIndex_.find(name);
    if (it == stateIndex_.end()) throw std::logic_error("no animator state named \"" + name + "\"");
    return it->second;
}

// With three clips, the controller's own get 0 to 2 and the empty clip gets 3.
int ControllerGraph::ClipIndex(const AnimationClip* clip) const {
    // The shared empty clip takes the slot after the controller's own.
    if (clip == &EmptyClip()) return static_cast<int>(controller_->clips.size());
    // Pointer subtraction gives the position only for a clip stored in this controller's array; a
    // pointer to a copy would not do.
    return static_cast<int>(clip - controller_->clips.data());
}

}  // namespace engine
