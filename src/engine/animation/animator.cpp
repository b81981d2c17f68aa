#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <stdexcept>

#include "engine/animation/animation_system.h"
#include "engine/animation/clip_sampling.h"
#include "engine/animation/controller_graph.h"
#include "engine/animation/two_bone_ik.h"
#include "engine/runtime/runtime.h"
#include "platform/animation.h"
#include "platform/log.h"

namespace engine {

namespace {
// Events of a looping clip fire once per pass; a frame this many passes long is not a frame.
constexpr int kMaxEventPassesPerFrame = 1000;

bool Below(const SceneObject* node, const SceneObject* ancestor) {
    for (const SceneObject* p = node->parent(); p; p = p->parent())
        if (p == ancestor) return true;
    return false;
}
}  // namespace

struct AnimatorState {
    struct Playback {
        int state = 0;
        double normalizedTime = 0.0;
    };
    // The joints a clip moves, found once below the animator's object; null stands for the
    // object itself, whose track is root motion.
    struct ClipBinding {
        bool resolved = false;
        std::vector<SceneObject*> joints;
        int rootTrack = -1;
        // Per track, the angles last sampled, their rotation and that rotation as a joint keeps
        // it: a clip holds most joints still for many frames, and the same angles give the same
        // rotation.
        std::vector<Vec3> sampledAngles;
        std::vector<Quat> sampledRotation;
        std::vector<Quat> sampledJointRotation;
        // Per track, where its position and angle keys were last sampled.
        std::vector<KeyCursor> positionCursor;
        std::vector<KeyCursor> angleCursor;
    };
    struct IKSlot {
        SceneObject* upper = nullptr;
        SceneObject* lower = nullptr;
        SceneObject* end = nullptr;
        Vec3 goal{0.0f};
        float weight = 0.0f;
        // The pose a solve replaced and what it wrote: a limb no clip moves goes back to its
        // pose before the next solve rather than piling solves on top of each other.
        bool solved = false;
        Quat poseUpper, poseLower, solvedUpper, solvedLower;
    };

    explicit AnimatorState(std::shared_ptr<const AnimatorController> controller) : graph(std::move(controller)) {}

    const ControllerGraph::StateRef& StateAt(int index) const { return graph.states()[static_cast<size_t>(index)]; }
    const AnimationClip& ClipOf(const Playback& p) const { return *StateAt(p.state).clip; }
    // For writing: a parameter changed may open a transition.
    float& Value(int parameter) {
        transitionsSettled = false;
        return values[static_cast<size_t>(parameter)];
    }

    // Normalised time per second of the state.
    double Rate(int stateIndex) const {
        const ControllerGraph::StateRef& s = StateAt(stateIndex);
        double rate = static_cast<double>(s.def->speed) * speed / s.clip->length;
        if (s.speedParameter >= 0) rate *= values[static_cast<size_t>(s.speedParameter)];
        return rate;
    }

    static void Step(Playback& p, const AnimationClip& clip, double delta) {
        p.normalizedTime += delta;
        // A clip that does not loop cannot be wound back past its start.
        if (!clip.loop && p.normalizedTime < 0.0) p.normalizedTime = 0.0;
    }

    // The joints of a state's clip; found once, so the check is kept apart for inlining.
    ClipBinding& Bind(int stateIndex, const SceneObject& owner) {
        ClipBinding& b = bindings[static_cast<size_t>(StateAt(stateIndex).clipIndex)];
        return b.resolved ? b : Resolve(b, *StateAt(stateIndex).clip, owner);
    }

    ClipBinding& Resolve(ClipBinding& b, const AnimationClip& clip, const SceneObject& owner) {
        b.joints.clear();
        b.rootTrack = -1;
        for (size_t i = 0; i < clip.tracks.size(); ++i) {
            const std::string& path = clip.tracks[i].joint;
            if (path.empty()) {
                b.joints.push_back(nullptr);
                if (b.rootTrack < 0) b.rootTrack = static_cast<int>(i);
                continue;
            }
            SceneObject* joint = owner.Find(path);
            if (!joint)
                throw std::logic_error("clip \"" + clip.name + "\" animates \"" + path + "\", which is not below " +
                                       owner.Path());
            b.joints.push_back(joint);
        }
        // Angles that are not a number match nothing, so the first sample of each track is worked out.
        b.sampledAngles.assign(clip.tracks.size(), Vec3(std::nanf("")));
        b.sampledRotation.assign(clip.tracks.size(), Quat(1.0f, 0.0f, 0.0f, 0.0f));
        b.sampledJointRotation.assign(clip.tracks.size(), Quat(1.0f, 0.0f, 0.0f, 0.0f));
        b.positionCursor.clear();
        b.angleCursor.clear();
        for (const JointTrack& track : clip.tracks) {
            b.positionCursor.push_back(CursorFor(track.position));
            b.angleCursor.push_back(CursorFor(track.eulerAngles));
        }
        b.resolved = true;
        return b;
    }

    void Enter(const SceneObject& owner, int stateIndex, double normalizedTime, float fade) {
        fading = fade > 0.0f;
        if (fading) {
            previous = current;
            fadeElapsed = 0.0f;
            fadeDuration = fade;
            const AnimationClip& newClip = *StateAt(stateIndex).clip;
            const ClipBinding& oldBinding = Bind(previous.state, owner);
            const ClipBinding& newBinding = Bind(stateIndex, owner);
            size_t n = newClip.tracks.size();
            fadeFromPosition.assign(n, Vec3(0.0f));
            fadeFromRotation.assign(n, Quat(1.0f, 0.0f, 0.0f, 0.0f));
            fadeOldTrack.assign(n, -1);
            for (size_t i = 0; i < n; ++i) {
                SceneObject* joint = newBinding.joints[i];
                if (!joint) continue;
                fadeFromPosition[i] = joint->localPosition();
                fadeFromRotation[i] = joint->localRotation();
                auto same = std::find(oldBinding.joints.begin(), oldBinding.joints.end(), joint);
                if (same != oldBinding.joints.end())
                    fadeOldTrack[i] = static_cast<int>(same - oldBinding.joints.begin());
            }
        }
        current = {stateIndex, normalizedTime};
        transitionsSettled = false;
        entered = true;
        ++entries;
    }

    bool Holds(const ControllerGraph::ConditionRef& c) const {
        float v = values[static_cast<size_t>(c.parameter)];
        switch (c.mode) {
            case ConditionMode::Trigger:
            case ConditionMode::If: return v != 0.0f;
            case ConditionMode::IfNot: return v == 0.0f;
            case ConditionMode::Greater: return v > c.threshold;
            case ConditionMode::Less: return v < c.threshold;
        }
        return false;
    }

    // The transition to take now, its triggers consumed; null for none. A look that finds none
    // holds until a parameter or the state changes, or playback reaches an exit time it waited on.
    const ControllerGraph::TransitionRef* NextTransition() {
        if (transitionsSettled && current.normalizedTime < noTransitionBefore) return nullptr;
        double waitsUntil = std::numeric_limits<double>::infinity();
        for (int index : graph.TransitionsFrom(current.state)) {
            const ControllerGraph::TransitionRef& t = graph.transitions()[static_cast<size_t>(index)];
            // From any state into the one playing: only a fresh trigger restarts it.
            if (t.from < 0 && t.to == current.state && !t.usesTrigger) continue;
            if (t.hasExitTime && current.normalizedTime < t.exitTime) {
                waitsUntil = std::min(waitsUntil, static_cast<double>(t.exitTime));
                continue;
            }
            if (!std::all_of(t.conditions.begin(), t.conditions.end(), [this](auto& c) { return Holds(c); }))
                continue;
            for (const ControllerGraph::ConditionRef& c : t.conditions)
                if (c.mode == ConditionMode::Trigger) Value(c.parameter) = 0.0f;
            return &t;
        }
        transitionsSettled = true;
        noTransitionBefore = waitsUntil;
        return nullptr;
    }

    // Writes the current state's pose, blended over the state being left while fading.
    void Pose(const SceneObject& owner, float weight, bool fading) {
        const AnimationClip& clip = ClipOf(current);
        ClipBinding& binding = Bind(current.state, owner);
        const float seconds = ClipSeconds(clip, current.normalizedTime);
        if (!fading) {
            PoseClip(clip, binding, seconds);
            return;
        }
        const AnimationClip* oldClip = fading ? &ClipOf(previous) : nullptr;
        const float oldSeconds = fading ? ClipSeconds(*oldClip, previous.normalizedTime) : 0.0f;
        for (size_t i = 0; i < clip.tracks.size(); ++i) {
            SceneObject* joint = binding.joints[i];
            if (!joint) continue;
            const JointTrack& track = clip.tracks[i];
            const JointTrack* oldTrack =
                fading && fadeOldTrack[i] >= 0 ? &oldClip->tracks[static_cast<size_t>(fadeOldTrack[i])] : nullptr;
            if (!track.position.empty()) {
                Vec3 p = SampleKeys(track.position, seconds, binding.positionCursor[i]);
                if (fading) {
                    Vec3 from = oldTrack && !oldTrack->position.empty() ? SampleKeys(oldTrack->position, oldSeconds)
                                                                        : fadeFromPosition[i];
                    p = glm::mix(from, p, weight);
                }
                joint->SetLocalPosition(p);
            }
            if (!track.eulerAngles.empty()) {
                Quat q = Rotation(binding, i, SampleKeys(track.eulerAngles, seconds, binding.angleCursor[i]));
                if (fading) {
                    Quat from = oldTrack && !oldTrack->eulerAngles.empty()
                                    ? EulerToQuat(SampleKeys(oldTrack->eulerAngles, oldSeconds))
                                    : fadeFromRotation[i];
                    q = glm::slerp(from, q, weight);
                    joint->SetLocalRotation(q);
                } else if (Quat held = joint->localRotation();
                           std::memcmp(&held, &binding.sampledJointRotation[i], sizeof held) != 0) {
                    // A joint that already holds this rotation is left alone, and so are the
                    // world transforms it and everything below it have worked out.
                    joint->SetLocalRotation(q);
                }
            }
        }
    }

    // The clip's pose alone, as Pose writes it with no fade to blend.
    static void PoseClip(const AnimationClip& clip, ClipBinding& binding, float seconds) {
        const size_t tracks = clip.tracks.size();
        for (size_t i = 0; i < tracks; ++i) {
            SceneObject* joint = binding.joints[i];
            if (!joint) continue;
            const JointTrack& track = clip.tracks[i];
            if (!track.position.empty())
                joint->SetLocalPosition(SampleKeys(track.position, seconds, binding.positionCursor[i]));
            if (track.eulerAngles.empty()) continue;
            Quat q = Rotation(binding, i, SampleKeys(track.eulerAngles, seconds, binding.angleCursor[i]));
            // A joint that already holds this rotation is left alone, and so are the world
            // transforms it and everything below it have worked out.
            if (Quat held = joint->localRotation();
                std::memcmp(&held, &binding.sampledJointRotation[i], sizeof held) != 0)
                joint->SetLocalRotation(q);
        }
    }

    // EulerToQuat(angles), from the track's last sample when the angles are the same, bit for bit.
    static Quat Rotation(ClipBinding& binding, size_t track, Vec3 angles) {
        Vec3& last = binding.sampledAngles[track];
        if (std::memcmp(&last, &angles, sizeof angles) != 0) {
            last = angles;
            binding.sampledRotation[track] = EulerToQuat(angles);
            // What SetLocalRotation keeps of it.
            binding.sampledJointRotation[track] = glm::normalize(binding.sampledRotation[track]);
        }
        return binding.sampledRotation[track];
    }

    RootMotionDelta RootDelta(const SceneObject& owner, const Playback& p, double from) {
        const AnimationClip& clip = ClipOf(p);
        const ClipBinding& binding = Bind(p.state, owner);
        if (binding.rootTrack < 0) return {};
        return RootMotionBetween(clip, clip.tracks[static_cast<size_t>(binding.rootTrack)], from, p.normalizedTime);
    }

    void MoveRoot(SceneObject& owner, double currentFrom, double previousFrom, float weight) {
        RootMotionDelta d = RootDelta(owner, current, currentFrom);
        if (fading) {
            RootMotionDelta old = RootDelta(owner, previous, previousFrom);
            d.position = glm::mix(old.position, d.position, weight);
            d.rotation = glm::slerp(old.rotation, d.rotation, weight);
        }
        const Quat facing = owner.rotation();
        owner.SetPosition(owner.position() + facing * d.position);
        if (d.rotation != Quat(1.0f, 0.0f, 0.0f, 0.0f)) owner.SetRotation(facing * d.rotation);
    }

    void Dispatch(SceneObject& owner, const std::string& method) {
        bool received = false;
        // By index, over the components there were at the start: a receiver may add more.
        const size_t count = owner.components().size();
        for (size_t i = 0; i < count && i < owner.components().size(); ++i) {
            auto* b = dynamic_cast<Behaviour*>(owner.components()[i].get());
            if (b && b->HasMethod(method)) {
                owner.context().runtime->RunHook(b, "animation event", &method,
                                                 [b, &method] { b->CallMethod(method); });
                received = true;
            }
        }
        if (!received && owner.context().log)
            owner.context().log->Warning("animation event \"" + method + "\" has no receiver on " + owner.Path());
    }

    // Events passed on the way from `from` to `to`; with `atEntry` also those exactly at `from`.
    void FireEvents(SceneObject& owner, const AnimationClip& clip, double from, double to, bool atEntry) {
        if (!clip.events.empty() && !(to < from)) FireDueEvents(owner, clip, from, to, atEntry);
    }

    void FireDueEvents(SceneObject& owner, const AnimationClip& clip, double from, double to, bool atEntry) {
        // The list is kept between frames; a receiver that comes back in here finds it taken and
        // makes its own.
        std::vector<std::pair<double, size_t>> due;
        due.swap(dueScratch);
        due.clear();
        for (size_t i = 0; i < clip.events.size(); ++i) {
            double at = clip.events[i].normalizedTime;
            if (!clip.loop) {
                if ((atEntry ? at >= from : at > from) && at <= to) due.emplace_back(at, i);
                continue;
            }
            double first = atEntry ? std::ceil(from - at) : std::floor(from - at) + 1.0;
            double last = std::min(std::floor(to - at), first + kMaxEventPassesPerFrame);
            for (double pass = first; pass <= last; pass += 1.0) due.emplace_back(pass + at, i);
        }
        // In time order, equal times as listed; a handful at most, so no sort buffer.
        for (size_t i = 1; i < due.size(); ++i)
            for (size_t j = i; j > 0 && due[j].first < due[j - 1].first; --j) std::swap(due[j], due[j - 1]);
        const unsigned entriesBefore = entries;
        for (auto& [at, index] : due) {
            // A receiver that plays another state, or deactivates the figure, ends this state's events.
            if (entries != entriesBefore || !owner.activeInHierarchy()) break;
            Dispatch(owner, clip.events[index].method);
        }
        due.clear();
        if (due.capacity() > dueScratch.capacity()) dueScratch.swap(due);
    }

    void RestoreIKPose() {
        for (IKSlot& slot : ik) {
            if (!slot.solved) continue;
            if (slot.upper->localRotation() == slot.solvedUpper) slot.upper->SetLocalRotation(slot.poseUpper);
            if (slot.lower->localRotation() == slot.solvedLower) slot.lower->SetLocalRotation(slot.poseLower);
            slot.solved = false;
        }
    }

    void SolveIK() {
        for (IKSlot& slot : ik) {
            if (!slot.upper || slot.weight <= 0.0f) continue;
            slot.poseUpper = slot.upper->localRotation();
            slot.poseLower = slot.lower->localRotation();
            SolveTwoBoneIK(*slot.upper, *slot.lower, *slot.end, slot.goal, slot.weight);
            slot.solvedUpper = slot.upper->localRotation();
            slot.solvedLower = slot.lower->localRotation();
            slot.solved = true;
        }
    }

    IKSlot& Slot(IKGoal goal) {
        size_t index = static_cast<size_t>(goal);
        if (index >= std::size(ik)) throw std::logic_error("unknown IK goal");
        return ik[index];
    }

    ControllerGraph graph;
    std::vector<float> values;
    std::vector<ClipBinding> bindings;
    Playback current;
    // No transition can be taken before playback reaches noTransitionBefore, while settled
    // (no parameter or state changed since the last look).
    bool transitionsSettled = false;
    double noTransitionBefore = 0.0;
    // Whether the current state was just entered, so events at the entry position fire.
    bool entered = true;
    // Counts state entries: a receiver that plays a state ends the events of the old one.
    unsigned entries = 0;
    // Storage for the events due in a frame.
    std::vector<std::pair<double, size_t>> dueScratch;
    // Cross-fade: the state left keeps playing under the new one until the fade is over.
    bool fading = false;
    Playback previous;
    float fadeElapsed = 0.0f;
    float fadeDuration = 0.0f;
    // Per track of the new clip: its joint's values when the fade began, and the old clip's track
    // on the same joint (-1 for none).
    std::vector<Vec3> fadeFromPosition;
    std::vector<Quat> fadeFromRotation;
    std::vector<int> fadeOldTrack;
    float speed = 1.0f;
    bool applyRootMotion = false;
    IKSlot ik[1];
    // The pose the last advance worked out and left for the first reader: its fade weight and
    // whether it blended. Playback, fade and bindings hold still until it is written or replaced.
    float pendingWeight = 1.0f;
    bool pendingFading = false;
    // Off when this animator must write its pose at once: a second one on its object, or joints
    // it poses that left its subtree (where reading them would not find it).
    bool defers = true;
    bool subtreeChanged = false;

    bool JointsBelow(const SceneObject& owner) const {
        for (const ClipBinding& b : bindings)
            for (const SceneObject* joint : b.joints)
                if (joint && !Below(joint, &owner)) return false;
        return true;
    }
};

Animator::Animator(std::shared_ptr<const AnimatorController> controller)
    : state_(std::make_unique<AnimatorState>(std::move(controller))) {
    AnimatorState& s = *state_;
    for (const ParameterDef& p : s.graph.parameters())
        s.values.push_back(p.type == ParameterType::Trigger ? 0.0f
                           : p.type == ParameterType::Bool  ? (p.defaultValue != 0.0f ? 1.0f : 0.0f)
                                                            : p.defaultValue);
    s.bindings.resize(static_cast<size_t>(s.graph.clipCount()));
    s.current = {s.graph.defaultState(), 0.0};
    // Room for every clip's binding and a fade between any two states, taken now: a state first
    // entered in play then finds its storage ready.
    size_t maxTracks = 0, maxEvents = 0;
    for (const ControllerGraph::StateRef& state : s.graph.states()) {
        const AnimationClip& clip = *state.clip;
        AnimatorState::ClipBinding& b = s.bindings[static_cast<size_t>(state.clipIndex)];
        b.joints.reserve(clip.tracks.size());
        b.sampledAngles.reserve(clip.tracks.size());
        b.sampledRotation.reserve(clip.tracks.size());
        b.sampledJointRotation.reserve(clip.tracks.size());
        b.positionCursor.reserve(clip.tracks.size());
        b.angleCursor.reserve(clip.tracks.size());
        maxTracks = std::max(maxTracks, clip.tracks.size());
        maxEvents = std::max(maxEvents, clip.events.size());
    }
    s.fadeFromPosition.reserve(maxTracks);
    s.fadeFromRotation.reserve(maxTracks);
    s.fadeOldTrack.reserve(maxTracks);
    s.dueScratch.reserve(maxEvents * 2);
}

Animator::~Animator() = default;

void Animator::OnAttach() {
    if (context().animation) context().animation->Add(this);
    if (!object().deferredPose())
        object().SetDeferredPose(this);
    else
        state_->defers = false;
}

void Animator::OnDetach() {
    if (context().animation) context().animation->Remove(this);
    // Written on the way out, for whatever reads the joints after.
    if (object().deferredPose() == this) object().SetDeferredPose(nullptr);
}

void Animator::SettleOwnPose() {
    if (!posePending_) return;
    posePending_ = false;
    WritePendingPose();
}

void Animator::WritePendingPose() { state_->Pose(object(), state_->pendingWeight, state_->pendingFading); }

void Animator::SubtreeLeft() { state_->subtreeChanged = true; }

void Animator::SetTrigger(const std::string& name) {
    state_->Value(state_->graph.ParameterIndex(name, ParameterType::Trigger)) = 1.0f;
}

void Animator::ResetTrigger(const std::string& name) {
    state_->Value(state_->graph.ParameterIndex(name, ParameterType::Trigger)) = 0.0f;
}

void Animator::SetFloat(const std::string& name, float value) {
    state_->Value(state_->graph.ParameterIndex(name, ParameterType::Float)) = value;
}

float Animator::GetFloat(const std::string& name) const {
    return state_->values[static_cast<size_t>(state_->graph.ParameterIndex(name, ParameterType::Float))];
}

void Animator::SetBool(const std::string& name, bool value) {
    state_->Value(state_->graph.ParameterIndex(name, ParameterType::Bool)) = value ? 1.0f : 0.0f;
}

bool Animator::GetBool(const std::string& name) const {
    return state_->values[static_cast<size_t>(state_->graph.ParameterIndex(name, ParameterType::Bool))] != 0.0f;
}

void Animator::Play(const std::string& state, float normalizedTime) {
    const int index = state_->graph.StateIndex(state);
    SettleOwnPose();
    state_->Enter(object(), index, normalizedTime, 0.0f);
}

float Animator::speed() const { return state_->speed; }
void Animator::SetSpeed(float speed) { state_->speed = speed; }
bool Animator::applyRootMotion() const { return state_->applyRootMotion; }
void Animator::SetApplyRootMotion(bool apply) { state_->applyRootMotion = apply; }

const std::string& Animator::currentState() const { return state_->StateAt(state_->current.state).def->name; }

float Animator::normalizedTime() const { return static_cast<float>(state_->current.normalizedTime); }

void Animator::SetIKChain(IKGoal goal, IKChain chain) {
    AnimatorState::IKSlot& slot = state_->Slot(goal);
    SceneObject* joints[3] = {nullptr, nullptr, nullptr};
    const std::string* paths[3] = {&chain.upper, &chain.lower, &chain.end};
    for (int i = 0; i < 3; ++i) {
        joints[i] = paths[i]->empty() ? nullptr : object().Find(*paths[i]);
        if (!joints[i])
            throw std::logic_error("IK joint \"" + *paths[i] + "\" is not below " + object().Path());
    }
    if (!Below(joints[1], joints[0]) || !Below(joints[2], joints[1]))
        throw std::logic_error("IK chain " + chain.upper + ", " + chain.lower + ", " + chain.end +
                               " is not one limb, each joint below the one before");
    slot.upper = joints[0];
    slot.lower = joints[1];
    slot.end = joints[2];
    slot.solved = false;
}

void Animator::SetIKPosition(IKGoal goal, Vec3 worldPosition) { state_->Slot(goal).goal = worldPosition; }

void Animator::SetIKPositionWeight(IKGoal goal, float weight) {
    state_->Slot(goal).weight = std::clamp(weight, 0.0f, 1.0f);
}

void Animator::Advance(float deltaTime, bool deferPose) {
    AnimatorState& s = *state_;
    SceneObject& self = object();

    s.RestoreIKPose();
    if (const ControllerGraph::TransitionRef* t = s.NextTransition()) {
        // The pose left waiting is the one a fade starts from, and a new clip may not cover
        // every joint the old one posed.
        SettleOwnPose();
        s.Enter(self, t->to, 0.0, t->duration);
    }

    const double currentFrom = s.current.normalizedTime;
    const double previousFrom = s.previous.normalizedTime;
    AnimatorState::Step(s.current, s.ClipOf(s.current), deltaTime * s.Rate(s.current.state));
    float weight = 1.0f;
    if (s.fading) {
        AnimatorState::Step(s.previous, s.ClipOf(s.previous), deltaTime * s.Rate(s.previous.state));
        s.fadeElapsed += deltaTime;
        weight = std::clamp(s.fadeElapsed / s.fadeDuration, 0.0f, 1.0f);
    }
    const bool atEntry = s.entered;
    s.entered = false;

    if (s.subtreeChanged) {
        s.subtreeChanged = false;
        if (!s.JointsBelow(self)) s.defers = false;
    }
    // A pose still waiting from the last advance is replaced: the same clip poses the same joints.
    s.pendingWeight = weight;
    s.pendingFading = s.fading;
    if (s.defers && deferPose) {
        // Bound now, so the joints found are those there are now, and so are any errors.
        s.Bind(s.current.state, self);
        if (s.fading) s.Bind(s.previous.state, self);
        posePending_ = true;
    } else {
        posePending_ = false;
        s.Pose(self, weight, s.fading);
    }
    if (s.applyRootMotion) s.MoveRoot(self, currentFrom, previousFrom, weight);
    if (weight >= 1.0f) s.fading = false;

    // Receivers see this frame's pose; the IK pass then adjusts it.
    s.FireEvents(self, s.ClipOf(s.current), currentFrom, s.current.normalizedTime, atEntry);
    if (!self.activeInHierarchy()) return;
    if (context().runtime) context().runtime->SendAnimatorIK(self, 0);
    s.SolveIK();
}

}  // namespace engine
