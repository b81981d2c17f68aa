#pragma once
// Analytic inverse kinematics for a two-bone limb (upper arm, forearm, hand).
#include "platform/scene.h"

namespace engine {

// Turns `upper` and `lower` so that `end` reaches the world point `goal`, keeping the limb
// bending the way it bends now; a goal out of reach gets the limb stretched toward it. The
// result is blended with the current pose by `weight` (0: untouched, 1: fully solved).
// `lower` must sit below `upper` and `end` below `lower`.
void SolveTwoBoneIK(SceneObject& upper, SceneObject& lower, const SceneObject& end, Vec3 goal, float weight);

}  // namespace engine
