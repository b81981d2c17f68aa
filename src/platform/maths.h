#pragma once
// Vector and rotation helpers the game uses, on GLM. Angles are degrees, +Y is up,
// forward is +Z (a look-rotation maps +Z onto the given direction).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec3 = glm::vec3;
using Vec2 = glm::vec2;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// Colour on the 0-to-1 scale; components above 1 saturate when drawn.
struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    bool operator==(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Color& o) const { return !(*this == o); }
};

constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};
constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};

// Euler angles in degrees, applied Z, then X, then Y (yaw last), like common editors.
Quat EulerToQuat(Vec3 degrees);
// Inverse of EulerToQuat; each angle in [0, 360).
Vec3 QuatToEuler(Quat q);

// Rotation whose forward (+Z) points along `forward`, with up as close to `up` as possible.
// A zero direction gives the identity.
Quat LookRotation(Vec3 forward, Vec3 up = kUp);
// Turns `from` toward `to` by at most `maxDegrees`, stopping at `to`.
Quat RotateTowards(Quat from, Quat to, float maxDegrees);
float AngleBetween(Quat a, Quat b);
Quat Slerp(Quat a, Quat b, float t);
Vec3 Lerp(Vec3 a, Vec3 b, float t);
float Lerp(float a, float b, float t);
// Moves `current` toward `target` by at most `maxDelta`, never past it.
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta);
float MoveTowards(float current, float target, float maxDelta);
// Critically damped spring toward `target`; `velocity` is carried between calls.
Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed = 1e30f);
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = 1e30f);

}  // namespace engine
