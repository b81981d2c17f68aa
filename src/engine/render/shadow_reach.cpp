#include "engine/render/shadow_reach.h"

#include <algorithm>

namespace engine {

Mat4 ShadowReachBox(Vec3 lo, Vec3 hi, const ShadowReachDef& def) {
    // How far a ray drifts sideways for each unit it falls.
    const Vec2 drift = -Vec2(def.toSun.x, def.toSun.z) / def.toSun.y;
    // A prism slanted along the rays, its footprint at the caster's top height that of the box
    // widened back toward the sun by the drift over the box's own height, so the rays from its
    // lower points fit in too. Above the top nothing takes a shadow through it.
    const float top = std::min(hi.y, def.top) + def.margin;
    const float floor = def.floor - def.margin;
    const float height = std::max(top - floor, def.margin);
    const Vec2 widen = -drift * (hi.y - lo.y);
    const Vec2 a = glm::min(Vec2(lo.x, lo.z), Vec2(lo.x, lo.z) + widen) - def.margin;
    const Vec2 b = glm::max(Vec2(hi.x, hi.z), Vec2(hi.x, hi.z) + widen) + def.margin;
    const float middle = floor + 0.5f * height;
    const Vec2 mid = (a + b) * 0.5f + drift * (hi.y - middle);
    Mat4 model(1.0f);
    model[0] = Vec4(b.x - a.x, 0, 0, 0);
    model[1] = Vec4(-drift.x * height, height, -drift.y * height, 0);
    model[2] = Vec4(0, 0, b.y - a.y, 0);
    model[3] = Vec4(mid.x, middle, mid.y, 1);
    return model;
}

}  // namespace engine
