#include "engine/render/frustum.h"

namespace engine {

Frustum::Frustum(const Mat4& m) {
    // Inside is -w <= x, y, z <= w: each bound is a plane made of the matrix's rows.
    auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    for (int axis = 0; axis < 3; ++axis) {
        planes_[axis * 2] = row(3) + row(axis);
        planes_[axis * 2 + 1] = row(3) - row(axis);
    }
    for (Vec4& p : planes_) {
        const float length = glm::length(Vec3(p));
        if (length > 0.0f) p /= length;
    }
}

bool Frustum::Overlaps(Vec3 center, float radius) const {
    for (const Vec4& p : planes_)
        if (glm::dot(Vec3(p), center) + p.w < -radius) return false;
    return true;
}

bool Frustum::OverlapsUnitCube(const Mat4& model) const {
    // Half the sum of the axes' lengths bounds the cube's reach under any linear map.
    const float reach =
        0.5f * (glm::length(Vec3(model[0])) + glm::length(Vec3(model[1])) + glm::length(Vec3(model[2])));
    return Overlaps(Vec3(model[3]), reach);
}

}  // namespace engine
