#include "engine/animation/two_bone_ik.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kTiny = 1e-6f;

Vec3 AnyPerpendicular(Vec3 v) {
    Vec3 other = std::fabs(v.x) < 0.9f ? kRight : kUp;
    return glm::normalize(glm::cross(v, other));
}

// The smallest rotation taking unit vector `from` onto unit vector `to`.
Quat RotationBetween(Vec3 from, Vec3 to) {
    float c = glm::dot(from, to);
    if (c < -0.99999f) return glm::angleAxis(glm::pi<float>(), AnyPerpendicular(from));
    Vec3 axis = glm::cross(from, to);
    return glm::normalize(Quat(1.0f + c, axis.x, axis.y, axis.z));
}

// `v` with its component along unit `dir` removed.
Vec3 Across(Vec3 v, Vec3 dir) { return v - dir * glm::dot(v, dir); }

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

void SolveTwoBoneIK(SceneObject& upper, SceneObject& lower, const SceneObject& end, Vec3 goal, float weight) {
    weight = std::clamp(weight, 0.0f, 1.0f);
    if (weight <= 0.0f || !Finite(goal)) return;

    const Vec3 a = upper.position(), b = lower.position(), c = end.position();
    const float l1 = glm::length(b - a), l2 = glm::length(c - b);
    if (l1 < kTiny || l2 < kTiny) return;

    // Direction of reach; a goal on the shoulder itself keeps the current one.
    Vec3 toGoal = goal - a;
    float distance = glm::length(toGoal);
    Vec3 dir;
    if (distance > kTiny)
        dir = toGoal / distance;
    else if (glm::length(c - a) > kTiny)
        dir = glm::normalize(c - a);
    else
        dir = (b - a) / l1;

    // Fully folded or fully straight limbs have no bend plane, so stay just short of both.
    const float minReach = std::max(std::fabs(l1 - l2), 1e-4f * (l1 + l2));
    const float maxReach = (l1 + l2) * (1.0f - 1e-5f);
    const float d = std::clamp(distance, minReach, maxReach);

    // The elbow keeps pointing where it points now; a straight arm bends backwards.
    Vec3 bend = Across(b - a, dir);
    if (glm::length(bend) < 1e-4f * l1) bend = Across(upper.rotation() * -kForward, dir);
    if (glm::length(bend) < 1e-4f) bend = Across(upper.rotation() * -kUp, dir);
    bend = glm::length(bend) < 1e-4f ? AnyPerpendicular(dir) : glm::normalize(bend);

    const float along = (l1 * l1 - l2 * l2 + d * d) / (2.0f * d);
    const float height = std::sqrt(std::max(0.0f, l1 * l1 - along * along));
    const Vec3 elbow = a + dir * along + bend * height;
    const Vec3 reach = a + dir * d;

    // Swing the whole limb so the elbow lands, then the forearm so the hand does.
    const Quat swingUpper = RotationBetween((b - a) / l1, glm::normalize(elbow - a));
    const Vec3 handAfterSwing = a + swingUpper * (c - a);
    const Quat swingLower = RotationBetween(glm::normalize(handAfterSwing - elbow), glm::normalize(reach - elbow));
    const Quat upperWorld = glm::normalize(swingUpper * upper.rotation());
    const Quat lowerWorld = glm::normalize(swingLower * swingUpper * lower.rotation());

    // Blend in local space, so a partial weight bends the solved limb partway as one piece.
    const Quat upperFrom = upper.localRotation(), lowerFrom = lower.localRotation();
    upper.SetRotation(upperWorld);
    const Quat upperTo = upper.localRotation();
    lower.SetRotation(lowerWorld);
    const Quat lowerTo = lower.localRotation();
    if (weight < 1.0f) {
        upper.SetLocalRotation(glm::slerp(upperFrom, upperTo, weight));
        lower.SetLocalRotation(glm::slerp(lowerFrom, lowerTo, weight));
    }
}

}  // namespace engine
