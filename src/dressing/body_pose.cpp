#include "dressing/body_pose.h"

#include <algorithm>
#include <cmath>

#include "platform/figure.h"

using namespace engine;

namespace {

enum Joint { kHips, kSpine, kChest, kLeftUpperArm, kLeftForearm, kRightUpperArm, kRightForearm,
             kLeftThigh, kLeftShin, kRightThigh, kRightShin };

}  // namespace

const char* const BodyOverlay::kJointPaths[kJoints] = {
    HumanoidFigure::kHips,         HumanoidFigure::kSpine,        HumanoidFigure::kChest,
    HumanoidFigure::kLeftUpperArm, HumanoidFigure::kLeftForearm,  HumanoidFigure::kRightUpperArm,
    HumanoidFigure::kRightForearm, HumanoidFigure::kLeftThigh,    HumanoidFigure::kLeftShin,
    HumanoidFigure::kRightThigh,   HumanoidFigure::kRightShin};

BodyPose RunningPose(float phase, bool carryingBat) {
    // Joints turn forward about -x (a thigh or arm swung to the front) and bend at the knee about
    // +x; the figure faces +z.
    const float s = std::sin(phase);
    // Each knee folds as its leg swings through, most just after the foot leaves the ground.
    const float leftFold = std::max(0.0f, std::sin(phase + 0.9f));
    const float rightFold = std::max(0.0f, -std::sin(phase + 0.9f));
    BodyPose p;
    // Up over each stride, twice a cycle, and a lean into the run.
    p.hipsShift = {0.0f, 0.18f * std::fabs(std::cos(phase)) - 0.12f, 0.0f};
    p.angles[kHips] = {0.0f, 8.0f * s, 0.0f};
    p.angles[kSpine] = {14.0f, -6.0f * s, 0.0f};
    p.angles[kChest] = {4.0f, -8.0f * s, 0.0f};
    p.angles[kLeftThigh] = {-42.0f * s - 6.0f, 0.0f, -3.0f};
    p.angles[kRightThigh] = {42.0f * s - 6.0f, 0.0f, 3.0f};
    p.angles[kLeftShin] = {12.0f + 75.0f * leftFold, 0.0f, 0.0f};
    p.angles[kRightShin] = {12.0f + 75.0f * rightFold, 0.0f, 0.0f};
    // The arms swing against the legs, elbows bent.
    p.angles[kLeftUpperArm] = {38.0f * s - 5.0f, 0.0f, -10.0f};
    p.angles[kLeftForearm] = {-70.0f, 0.0f, 0.0f};
    if (carryingBat) {
        // The bat held out in front and down, swinging a little with the stride.
        p.angles[kRightUpperArm] = {-22.0f - 8.0f * s, 0.0f, 12.0f};
        p.angles[kRightForearm] = {-38.0f, 0.0f, 0.0f};
    } else {
        p.angles[kRightUpperArm] = {-38.0f * s - 5.0f, 0.0f, 10.0f};
        p.angles[kRightForearm] = {-70.0f, 0.0f, 0.0f};
    }
    return p;
}

BodyPose StoopPose(float depth) {
    const float d = std::clamp(depth, 0.0f, 1.0f);
    BodyPose p;
    // Down into a crouch over bent knees with the back bent well over, the throwing arm reaching
    // ahead and down to the ball in front of the feet, the other hand on the knee.
    p.hipsShift = {0.0f, -1.7f * d, -0.4f * d};
    p.angles[kSpine] = {65.0f * d, 0.0f, 0.0f};
    p.angles[kChest] = {20.0f * d, 0.0f, 0.0f};
    p.angles[kLeftThigh] = {-80.0f * d, 0.0f, -8.0f * d};
    p.angles[kRightThigh] = {-75.0f * d, 0.0f, 8.0f * d};
    p.angles[kLeftShin] = {100.0f * d, 0.0f, 0.0f};
    p.angles[kRightShin] = {105.0f * d, 0.0f, 0.0f};
    p.angles[kRightUpperArm] = {-85.0f * d, 0.0f, 6.0f * d};
    p.angles[kRightForearm] = {-10.0f * d, 0.0f, 0.0f};
    p.angles[kLeftUpperArm] = {-60.0f * d, 0.0f, -10.0f * d};
    p.angles[kLeftForearm] = {-30.0f * d, 0.0f, 0.0f};
    return p;
}

BodyPose Blend(const BodyPose& a, const BodyPose& b, float t) {
    const float k = std::clamp(t, 0.0f, 1.0f);
    BodyPose p;
    p.hipsShift = Lerp(a.hipsShift, b.hipsShift, k);
    for (size_t i = 0; i < p.angles.size(); ++i) p.angles[i] = Lerp(a.angles[i], b.angles[i], k);
    return p;
}

void BodyOverlay::Bind(SceneObject& figure) {
    for (int i = 0; i < kJoints; ++i) joints_[static_cast<size_t>(i)] = figure.Find(kJointPaths[i]);
    const bool whole = std::all_of(joints_.begin(), joints_.end(), [](SceneObject* j) { return j != nullptr; });
    hips_ = whole ? joints_[kHips] : nullptr;
}

void BodyOverlay::Restore() {
    if (!overridden_) return;
    for (int i = 0; i < kJoints; ++i) {
        joints_[static_cast<size_t>(i)]->SetLocalPosition(saved_[static_cast<size_t>(i)].position);
        joints_[static_cast<size_t>(i)]->SetLocalRotation(saved_[static_cast<size_t>(i)].rotation);
    }
    overridden_ = false;
}

void BodyOverlay::Apply(const BodyPose& pose, float weight) {
    if (!hips_ || weight <= 0.0f) return;
    const float w = std::min(weight, 1.0f);
    for (int i = 0; i < kJoints; ++i) {
        SceneObject* joint = joints_[static_cast<size_t>(i)];
        Saved& keep = saved_[static_cast<size_t>(i)];
        keep = {joint->localPosition(), joint->localRotation()};
        joint->SetLocalRotation(Slerp(keep.rotation, EulerToQuat(pose.angles[static_cast<size_t>(i)]), w));
    }
    hips_->SetLocalPosition(saved_[kHips].position + pose.hipsShift * w);
    overridden_ = true;
}
