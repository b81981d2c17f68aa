#pragma once
// Procedural skeletal animation: clips of keyframes on a joint hierarchy, played by an animator
// state machine with trigger, float and bool parameters.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/scene.h"

namespace engine {

struct Keyframe {
    float time = 0.0f;  // seconds from the clip's start
    Vec3 value{0.0f};
};

// Keys for one joint, addressed by its path below the animator's object ("" is the object
// itself: its position keys are root motion).
struct JointTrack {
    std::string joint;
    std::vector<Keyframe> position;     // local position
    std::vector<Keyframe> eulerAngles;  // local Euler angles, degrees
};

// Calls the named method on the behaviours of the animator's object when playback passes
// `normalizedTime` (0 = start, 1 = end); once per play, once per loop for looping clips.
struct AnimationEvent {
    float normalizedTime = 0.0f;
    std::string method;
};

struct AnimationClip {
    std::string name;
    float length = 1.0f;
    bool loop = false;
    std::vector<JointTrack> tracks;
    std::vector<AnimationEvent> events;
};

enum class ParameterType { Trigger, Float, Bool };

struct ParameterDef {
    std::string name;
    ParameterType type = ParameterType::Trigger;
    float defaultValue = 0.0f;
};

enum class ConditionMode { Trigger, If, IfNot, Greater, Less };

struct Condition {
    std::string parameter;
    ConditionMode mode = ConditionMode::Trigger;
    float threshold = 0.0f;
};

struct StateDef {
    std::string name;
    std::string clip;
    float speed = 1.0f;
    // A float parameter that multiplies the speed; empty for none.
    std::string speedParameter;
};

// From `from` ("" means any state) to `to`, when every condition holds and, with exit time,
// once the state has played to `exitTime` (normalised). Triggers used are consumed.
struct TransitionDef {
    std::string from;
    std::string to;
    std::vector<Condition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    // Seconds of cross-fade from the old pose to the new.
    float duration = 0.0f;
};

struct AnimatorController {
    std::vector<ParameterDef> parameters;
    std::vector<AnimationClip> clips;
    std::vector<StateDef> states;
    std::vector<TransitionDef> transitions;
    std::string defaultState;
};

enum class IKGoal { RightHand };

// Joints of a two-bone arm for the IK pass, as paths below the animator's object.
struct IKChain {
    std::string upper;
    std::string lower;
    std::string end;
};

struct AnimatorState;
class AnimationSystem;

// Advancing an animator moves its clock, state machine, events and IK at once; the joints it poses
// are written when something first reads or writes a transform below its object (a behaviour,
// physics, the renderer), to the same bits as if written at once (see DeferredPose).
class Animator : public Component, public DeferredPose {
public:
    explicit Animator(std::shared_ptr<const AnimatorController> controller);
    ~Animator() override;

    // Unknown parameter or state names are programming errors and throw std::logic_error.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void Play(const std::string& state, float normalizedTime = 0.0f);

    float speed() const;
    void SetSpeed(float speed);
    bool applyRootMotion() const;
    void SetApplyRootMotion(bool apply);

    const std::string& currentState() const;
    // Playback position in the current state: 0 at the start, 1 at the end of one pass.
    float normalizedTime() const;

    // Inverse kinematics, set from a behaviour's OnAnimatorIK on the same object.
    void SetIKChain(IKGoal goal, IKChain chain);
    void SetIKPosition(IKGoal goal, Vec3 worldPosition);
    void SetIKPositionWeight(IKGoal goal, float weight);

protected:
    void OnAttach() override;
    void OnDetach() override;

private:
    friend class AnimationSystem;
    // Advances by `deltaTime` scaled seconds: transitions, pose, events, IK. The pose waits for
    // its first reader when `deferPose` allows.
    void Advance(float deltaTime, bool deferPose);
    void WritePendingPose() override;
    void SubtreeLeft() override;
    // Writes the pose now if it waits: before anything the pose is worked out from changes.
    void SettleOwnPose();

    std::unique_ptr<AnimatorState> state_;
};

}  // namespace engine
