#include "flight/launch_data.h"

#include <cmath>

using namespace engine;

LaunchData SolveLaunch(Vec3 from, Vec3 to, float h, float gravity) {
    const float dx = to.x - from.x;
    const float dz = to.z - from.z;
    const float dy = to.y - from.y;
    const Vec3 horizontal(dx, 0.0f, dz);
    const float tUp = std::sqrt(h * -2.0f / gravity);
    const float tDown = std::sqrt(((dy - h) + (dy - h)) / gravity);
    const float total = tUp + tDown;
    const float vUp = std::sqrt(gravity * -2.0f * h);
    // With positive gravity (and a negative h) the arc is mirrored, so the vertical part flips.
    const float sign = gravity >= 0.0f ? 1.0f : -1.0f;
    return LaunchData(horizontal / total + Vec3(0.0f, vUp, 0.0f) * -sign, total);
}

bool IsFinite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
