/*
 * Builds a humanoid as a tree of scene joints under the caller's root, then describes its body as
 * segments laid over those joints. Each joint is placed relative to its parent, so parents must be
 * created first, and moving a joint carries along what hangs from it. One scale factor sizes the
 * offsets, segment tips and radii alike; the hip height comes from the definition as it is.
 */
#include "platform/figure.h"

namespace engine {

namespace {
SceneObject* Joint(Scene& scene, SceneObject* parent, const char* name, Vec3 offset) {
    SceneObject* joint = scene.CreateObject(name, parent);
    joint->SetLocalPosition(offset);
    return joint;
}
}  // namespace

HumanoidFigure BuildHumanoidFigure(Scene& scene, SceneObject& root, const FigureDef& def) {
    // Offsets in metres for a 1.8 m figure: hips at 0.95, shoulders at 1.44, crown at 1.8.
    const float k = def.Scale();
    HumanoidFigure f;
    f.root = &root;
    f.hips = Joint(scene, &root, "Hips", Vec3(0.0f, def.HipHeight(), 0.0f));
    f.spine = Joint(scene, f.hips, "Spine", Vec3(0.0f, 0.12f, 0.0f) * k);
    f.chest = Joint(scene, f.spine, "Chest", Vec3(0.0f, 0.20f, 0.0f) * k);
    // The head joint is the top of the neck; the skull above it reaches the full height.
    f.head = Joint(scene, f.chest, "Head", Vec3(0.0f, 0.28f, 0.0f) * k);

    // At scale 1 the shoulders sit at 0.95 + 0.12 + 0.20 + 0.17 = 1.44. Left is negative x, and
    // the arms hang straight down.
    f.leftUpperArm = Joint(scene, f.chest, "LeftUpperArm", Vec3(-0.19f, 0.17f, 0.0f) * k);
    f.leftForearm = Joint(scene, f.leftUpperArm, "LeftForearm", Vec3(0.0f, -0.29f, 0.0f) * k);
    f.leftHand = Joint(scene, f.leftForearm, "LeftHand", Vec3(0.0f, -0.26f, 0.0f) * k);
    f.rightUpperArm = Joint(scene, f.chest, "RightUpperArm", Vec3(0.19f, 0.17f, 0.0f) * k);
    f.rightForearm = Joint(scene, f.rightUpperArm, "RightForearm", Vec3(0.0f, -0.29f, 0.0f) * k);
    f.rightHand = Joint(scene, f.rightForearm, "RightHand", Vec3(0.0f, -0.26f, 0.0f) * k);

    // From hips at 0.95, the thigh starts at 0.89, the shin at 0.47 and the foot joint at 0.08.
    f.leftThigh = Joint(scene, f.hips, "LeftThigh", Vec3(-0.10f, -0.06f, 0.0f) * k);
    f.leftShin = Joint(scene, f.leftThigh, "LeftShin", Vec3(0.0f, -0.42f, 0.0f) * k);
    f.leftFoot = Joint(scene, f.leftShin, "LeftFoot", Vec3(0.0f, -0.39f, 0.0f) * k);
    f.rightThigh = Joint(scene, f.hips, "RightThigh", Vec3(0.10f, -0.06f, 0.0f) * k);
    f.rightShin = Joint(scene, f.rightThigh, "RightShin", Vec3(0.0f, -0.42f, 0.0f) * k);
    f.rightFoot = Joint(scene, f.rightShin, "RightFoot", Vec3(0.0f, -0.39f, 0.0f) * k);

    // Radii and the ends of hands and feet in metres, like the offsets above.
    auto limb = [&](SceneObject* from, SceneObject* to, float radius) {
        f.segments.push_back({from, to, Vec3(0.0f), radius * k});
    };
    // Hands, feet, chest and neck end where no joint exists, so the second joint is null and the
    // tip offset marks the end instead.
    auto end = [&](SceneObject* from, Vec3 tip, float radius) {
        f.segments.push_back({from, nullptr, tip * k, radius * k});
    };
    limb(f.leftThigh, f.rightThigh, 0.11f);
    limb(f.hips, f.spine, 0.13f);
    limb(f.spine, f.chest, 0.14f);
    end(f.chest, Vec3(0.0f, 0.16f, 0.0f), 0.15f);
    end(f.head, Vec3(0.0f, -0.09f, 0.0f), 0.05f);
    limb(f.leftUpperArm, f.rightUpperArm, 0.065f);
    limb(f.leftUpperArm, f.leftForearm, 0.055f);
    limb(f.leftForearm, f.leftHand, 0.045f);
    end(f.leftHand, Vec3(0.0f, -0.09f, 0.0f), 0.04f);
    limb(f.rightUpperArm, f.rightForearm, 0.055f);
    limb(f.rightForearm, f.rightHand, 0.045f);
    end(f.rightHand, Vec3(0.0f, -0.09f, 0.0f), 0.04f);
    limb(f.leftThigh, f.leftShin, 0.075f);
    limb(f.leftShin, f.leftFoot, 0.058f);
    // The tip runs forward at 0.08 - 0.03 = 0.05, so a radius of 0.045 stays just above the root's
    // level.
    end(f.leftFoot, Vec3(0.0f, -0.03f, 0.16f), 0.045f);
    limb(f.rightThigh, f.rightShin, 0.075f);
    limb(f.rightShin, f.rightFoot, 0.058f);
    end(f.rightFoot, Vec3(0.0f, -0.03f, 0.16f), 0.045f);
    return f;
}

}  // namespace engine
