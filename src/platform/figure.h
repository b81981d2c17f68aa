#pragma once
// A humanoid joint hierarchy of empty scene objects, for figures posed by procedural clips.
// Scenes build their figures on it; the animator addresses the joints by these paths.
#include <string>
#include <vector>

#include "platform/animation.h"
#include "platform/render.h"
#include "platform/scene.h"

namespace engine {

struct FigureDef {
    // Standing height from the soles to the top of the head; every bone scales with it.
    float height = 1.8f;
    // Proportions are those of a 1.8 m figure, scaled by this.
    float Scale() const { return height / 1.8f; }
    // The hip joint above the soles when standing straight, for clips that move the hips.
    float HipHeight() const { return 0.95f * Scale(); }
};

// The joints of a built figure. Paths below the figure's object, for clip tracks and IK chains.
struct HumanoidFigure {
    static constexpr const char* kHips = "Hips";
    static constexpr const char* kSpine = "Hips/Spine";
    static constexpr const char* kChest = "Hips/Spine/Chest";
    static constexpr const char* kHead = "Hips/Spine/Chest/Head";
    static constexpr const char* kLeftUpperArm = "Hips/Spine/Chest/LeftUpperArm";
    static constexpr const char* kLeftForearm = "Hips/Spine/Chest/LeftUpperArm/LeftForearm";
    static constexpr const char* kLeftHand = "Hips/Spine/Chest/LeftUpperArm/LeftForearm/LeftHand";
    static constexpr const char* kRightUpperArm = "Hips/Spine/Chest/RightUpperArm";
    static constexpr const char* kRightForearm = "Hips/Spine/Chest/RightUpperArm/RightForearm";
    static constexpr const char* kRightHand = "Hips/Spine/Chest/RightUpperArm/RightForearm/RightHand";
    static constexpr const char* kLeftThigh = "Hips/LeftThigh";
    static constexpr const char* kLeftShin = "Hips/LeftThigh/LeftShin";
    static constexpr const char* kLeftFoot = "Hips/LeftThigh/LeftShin/LeftFoot";
    static constexpr const char* kRightThigh = "Hips/RightThigh";
    static constexpr const char* kRightShin = "Hips/RightThigh/RightShin";
    static constexpr const char* kRightFoot = "Hips/RightThigh/RightShin/RightFoot";

    SceneObject* root = nullptr;
    SceneObject* hips = nullptr;
    SceneObject* spine = nullptr;
    SceneObject* chest = nullptr;
    SceneObject* head = nullptr;
    SceneObject* leftUpperArm = nullptr;
    SceneObject* leftForearm = nullptr;
    SceneObject* leftHand = nullptr;
    SceneObject* rightUpperArm = nullptr;
    SceneObject* rightForearm = nullptr;
    SceneObject* rightHand = nullptr;
    SceneObject* leftThigh = nullptr;
    SceneObject* leftShin = nullptr;
    SceneObject* leftFoot = nullptr;
    SceneObject* rightThigh = nullptr;
    SceneObject* rightShin = nullptr;
    SceneObject* rightFoot = nullptr;
    IKChain rightArm{kRightUpperArm, kRightForearm, kRightHand};
    // The body to draw over the joints: pelvis, torso, neck, shoulders, arms, hands, legs and
    // feet. The skull is left to the scene, which dresses the head as it likes.
    std::vector<BodySegment> segments;
};

// Builds the joints below `root`, standing on the root's origin, facing its +Z with its right
// side toward +X, arms hanging. Joints start unrotated, so clips set angles from a plain pose.
HumanoidFigure BuildHumanoidFigure(Scene& scene, SceneObject& root, const FigureDef& def = {});

}  // namespace engine
