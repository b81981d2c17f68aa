#pragma once
// The launch solution shared by both launchers: the velocity that puts a body on a gravity arc
// through a chosen apex height onto a target, and the flight time.
#include "platform/maths.h"

struct LaunchData {
    LaunchData(engine::Vec3 initialVelocity, float timeToTarget)
        : initialVelocity(initialVelocity), timeToTarget(timeToTarget) {}
    engine::Vec3 initialVelocity;
    float timeToTarget;
};

// Solves the arc from `from` to `to` whose top lies `h` above `from`, under the signed vertical
// acceleration `gravity`. Nothing is clamped: with no real solution the result is not finite.
LaunchData SolveLaunch(engine::Vec3 from, engine::Vec3 to, float h, float gravity);

// False when any component is infinite or not a number; such a velocity is never applied.
bool IsFinite(engine::Vec3 v);
