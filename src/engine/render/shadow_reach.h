#pragma once
// Where a caster's shadow can fall: the space its box sweeps down the sun's rays to a floor.
#include "platform/maths.h"

namespace engine {

struct ShadowReachDef {
    Vec3 toSun{0.0f, 1.0f, 0.0f};  // unit, pointing up toward the sun
    float floor = 0.0f;            // below every receiver
    float top = 0.0f;              // above every receiver that takes its shadow through the box
    float margin = 0.0f;           // the shadow filter's reach, added on every side
};

// A slanted prism bounding every point of the sun's rays from the box [lo, hi] between the floor
// and the top, as the model matrix of the unit cube [-0.5, 0.5]^3. The sun must stand above the
// horizon (toSun.y > 0).
Mat4 ShadowReachBox(Vec3 lo, Vec3 hi, const ShadowReachDef& def);

}  // namespace engine
