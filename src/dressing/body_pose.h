#pragma once
// A whole-body pose laid over a figure of BuildHumanoidFigure on top of what its animator gave it:
// running between the wickets or after the ball, or stooping to pick the ball up. Only joints move
// (never the figure's own object), written after the animator has posed them and put back before
// it poses them again, so clips, transitions and events run on untouched underneath.
#include <array>

#include "platform/maths.h"
#include "platform/scene.h"

struct BodyPose {
    // Added to the hips joint's own position.
    engine::Vec3 hipsShift{0.0f};
    // Local Euler angles (degrees) of the joints of BodyOverlay::kJointPaths, in that order.
    std::array<engine::Vec3, 11> angles{};
};

// A running stride at `phase` (radians; one stride is 2 pi). With `carryingBat` the right arm
// holds the bat out in front, its blade pointing down the line of the run; otherwise both arms
// pump.
BodyPose RunningPose(float phase, bool carryingBat);
// Bent at the waist and knees with the right hand reaching down to the ground in front, for a
// `depth` from 0 (standing) to 1 (the hand at the ball).
BodyPose StoopPose(float depth);
// From `a` at 0 to `b` at 1, joint by joint.
BodyPose Blend(const BodyPose& a, const BodyPose& b, float t);

class BodyOverlay {
public:
    // Hips, spine, chest, then the arms and legs, upper joint first.
    static constexpr int kJoints = 11;
    static const char* const kJointPaths[kJoints];

    // The figure whose joints it poses.
    void Bind(engine::SceneObject& figure);
    bool bound() const { return hips_ != nullptr; }
    // Before the animator poses the figure (a frame hook): the joints as the animator left them.
    void Restore();
    // After the animator (a late hook): `pose` blended over the animator's by `weight` (0 leaves
    // the figure as it is).
    void Apply(const BodyPose& pose, float weight);

private:
    struct Saved {
        engine::Vec3 position;
        engine::Quat rotation;
    };
    engine::SceneObject* hips_ = nullptr;
    std::array<engine::SceneObject*, kJoints> joints_{};
    std::array<Saved, kJoints> saved_{};
    bool overridden_ = false;
};
