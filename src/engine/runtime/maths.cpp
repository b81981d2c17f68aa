/*
 * Rotation and easing helpers on top of glm. Euler angles are in degrees and come back wrapped to
 * [0, 360), and the quaternion results are normalized. The damping functions keep their state in
 * the caller's velocity, which must be passed back unchanged on the next step.
 */
#include <algorithm>
#include <cmath>

#include "platform/maths.h"

namespace engine {

namespace {
float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    // fmod keeps the sign of its input, so -30 stays -30 here and becomes 330.
    if (d < 0.0f) d += 360.0f;
    // fmod can return 360 - epsilon rounding to 360.
    return d >= 360.0f ? 0.0f : d;
}

// glm::angleAxis to the bit, without the sine and cosine of a zero half angle: sin(+-0) is +-0
// and cos(+-0) is 1. Clips hold many zero angles. Inlined: as a call it cost more than it saved.
inline __attribute__((always_inline)) Quat AngleAxis(float radians, Vec3 axis) {
    const float half = radians * 0.5f;
    if (half == 0.0f) return Quat(1.0f, axis * half);
    return Quat(std::cos(half), axis * std::sin(half));
}
}  // namespace

Quat EulerToQuat(Vec3 degrees) {
    Vec3 r = glm::radians(degrees);
    Quat qx = AngleAxis(r.x, kRight);
    Quat qy = AngleAxis(r.y, kUp);
    Quat qz = AngleAxis(r.z, kForward);
    // Applied to a vector, roll about z comes first, then pitch about x, then yaw about y.
    // QuatToEuler undoes exactly this order.
    return glm::normalize(qy * qx * qz);
}

Vec3 QuatToEuler(Quat q) {
    // For q = Ry * Rx * Rz the matrix row 1, column 2 is -sin(x).
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // Rounding can push the entry just past 1, where asin would give NaN.
    float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // The limit is about 89.74 degrees of pitch; beyond it both atan2 arguments come close to zero
    // and yaw and roll cannot be told apart.
    if (std::fabs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: roll folds into yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    float len = glm::length(forward);
    // A forward with no usable length has no direction, so the result is the identity.
    if (len < 1e-6f) return Quat(1.0f, 0.0f, 0.0f, 0.0f);
    Vec3 z = forward / len;
    Vec3 x = glm::cross(up, z);
    if (glm::length(x) < 1e-6f) {
        // Forward parallel to up: any perpendicular will do.
        x = glm::cross(std::fabs(z.y) < 0.9f ? kUp : kForward, z);
    }
    x = glm::normalize(x);
    Vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

float AngleBetween(Quat a, Quat b) {
    // q and -q are the same rotation; the absolute value picks the shorter way round.
    float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    return glm::degrees(2.0f * std::acos(std::min(d, 1.0f)));
}

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
    float angle = AngleBetween(from, to);
    // Also keeps a near-zero angle out of the division below. With 90 degrees to go and a limit of
    // 30, the slerp gets t = 1/3.
    if (angle < 1e-4f || maxDegrees >= angle) return glm::normalize(to);
    if (maxDegrees <= 0.0f) return glm::normalize(from);
    return Slerp(from, to, maxDegrees / angle);
}

Quat Slerp(Quat a, Quat b, float t) { return glm::normalize(glm::slerp(a, b, std::clamp(t, 0.0f, 1.0f))); }

Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return a + (b - a) * t;
}

float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
    Vec3 d = target - current;
    float dist = glm::length(d);
    // Landing on the target itself avoids overshoot, and the tiny-distance test avoids dividing by
    // zero.
    if (dist <= maxDelta || dist < 1e-9f) return target;
    return current + d / dist * maxDelta;
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    // From 10 towards 4 with a step of 2.5 gives 7.5.
    return current + (target > current ? maxDelta : -maxDelta);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    // Critically damped spring, integrated exactly enough with a rational approximation of exp.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float maxChange = maxSpeed * smoothTime;
    // Limits speed by pulling the goal closer: 10 away with maxSpeed 5 and smoothTime 1, it aims
    // only 5 ahead.
    change = std::clamp(change, -maxChange, maxChange);
    float goal = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    // From rest at 0 towards 10, with smoothTime 1, a step of 0.1 and no speed limit in reach,
    // decay is about 0.819, out about 0.17 and velocity about 3.28.
    float out = goal + (change + temp) * decay;
    // Never overshoot the target.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        // With out already on the target this is zero; the test only prevents 0/0 on a zero step.
        velocity = deltaTime > 0.0f ? (out - target) / deltaTime : 0.0f;
    }
    return out;
}

Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vec3 change = current - target;
    float maxChange = maxSpeed * smoothTime;
    float len = glm::length(change);
    // Scales the whole vector, so the limit holds for its length and the direction stays the same.
    if (len > maxChange) change *= maxChange / len;
    Vec3 goal = current - change;
    Vec3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    Vec3 out = goal + (change + temp) * decay;
    // A positive dot product means the step went past the target as seen from the start.
    if (glm::dot(target - current, out - target) > 0.0f) {
        out = target;
        velocity = Vec3(0.0f);
    }
    return out;
}

}  // namespace engine
