// The boxes that bound where a caster's shadow can fall: every shadowed point inside, and not
// much more than that.
#include "engine/render/shadow_reach.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_inverse.hpp>

using namespace engine;

namespace {

bool InsideUnitCube(const Mat4& model, Vec3 p) {
    const Vec3 local = Vec3(glm::inverse(model) * Vec4(p, 1.0f));
    return std::abs(local.x) <= 0.5f + 1e-4f && std::abs(local.y) <= 0.5f + 1e-4f && std::abs(local.z) <= 0.5f + 1e-4f;
}

struct ReachCase {
    const char* name;
    Vec3 toSun;
    Vec3 lo, hi;
    float top;
};

TEST(ShadowReach, HoldsEveryRayFromTheCasterDownToTheFloor) {
    const ReachCase cases[] = {
        {"figure under a high sun", glm::normalize(Vec3(-0.45f, 0.78f, -0.42f)), {-0.3f, 0.0f, 1.0f}, {0.4f, 1.9f, 1.6f}, 0.6f},
        {"bat held high, low sun", glm::normalize(Vec3(0.8f, 0.3f, 0.1f)), {2.0f, 1.2f, -3.0f}, {2.2f, 2.4f, -2.1f}, 0.6f},
        {"plane far above the receivers", glm::normalize(Vec3(0.2f, 0.9f, 0.35f)), {-5.0f, 40.0f, 8.0f}, {5.0f, 42.0f, 12.0f}, 0.6f},
        {"stump shorter than the top", glm::normalize(Vec3(-0.3f, 0.7f, 0.6f)), {-0.05f, 0.0f, -0.05f}, {0.05f, 0.7f, 0.05f}, 3.0f},
    };
    for (const ReachCase& c : cases) {
        SCOPED_TRACE(c.name);
        ShadowReachDef def;
        def.toSun = c.toSun;
        def.floor = -0.5f;
        def.top = c.top;
        def.margin = 0.25f;
        const Mat4 box = ShadowReachBox(c.lo, c.hi, def);
        // Rays from a grid of points through the caster's box, followed down to the floor; what
        // they cross between the floor and the top may be in shadow and must be inside.
        for (int i = 0; i <= 4; ++i)
            for (int j = 0; j <= 4; ++j)
                for (int k = 0; k <= 4; ++k) {
                    const Vec3 t = Vec3(i, j, k) / 4.0f;
                    const Vec3 from = c.lo + (c.hi - c.lo) * t;
                    for (int s = 0; s <= 20; ++s) {
                        const float y = def.floor + (std::min(from.y, def.top) - def.floor) * static_cast<float>(s) / 20.0f;
                        const Vec3 p = from - c.toSun * ((from.y - y) / c.toSun.y);
                        ASSERT_TRUE(InsideUnitCube(box, p)) << "ray from " << from.x << "," << from.y << ","
                                                            << from.z << " at height " << y;
                    }
                }
        // Toward the sun at the floor, beyond the margin, no shadow falls: the box stays out.
        const Vec3 sunward = Vec3(c.toSun.x, 0.0f, c.toSun.z);
        const Vec3 centre = (c.lo + c.hi) * 0.5f;
        const float across = glm::length(Vec3(c.hi.x - c.lo.x, 0.0f, c.hi.z - c.lo.z));
        const Vec3 beside = Vec3(centre.x, def.floor, centre.z) + glm::normalize(sunward) * (across + 1.0f);
        EXPECT_FALSE(InsideUnitCube(box, beside + Vec3(0.0f, 0.2f, 0.0f)));
    }
}

}  // namespace
