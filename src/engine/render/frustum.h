#pragma once
// The clip volume of a view-projection as six planes, for leaving out what a camera cannot see.
#include "platform/maths.h"

namespace engine {

class Frustum {
public:
    // Any view-projection, mirrored ones included: a flipped axis only swaps two planes.
    explicit Frustum(const Mat4& viewProjection);
    // Whether a sphere reaches into the volume. Conservative: one just off a corner may pass.
    bool Overlaps(Vec3 center, float radius) const;
    // A box of the unit cube [-0.5, 0.5]^3 placed by `model`, as the meshes are built.
    bool OverlapsUnitCube(const Mat4& model) const;

private:
    Vec4 planes_[6];
};

}  // namespace engine
