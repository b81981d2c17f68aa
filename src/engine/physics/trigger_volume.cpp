#include "engine/physics/trigger_volume.h"

#include <algorithm>
#include <cmath>

namespace engine {

TriggerVolume::TriggerVolume(const ColliderDef& def, Vec3 objectPosition, Quat objectRotation)
    : isSphere_(def.shape == ShapeType::Sphere),
      radius_(def.radius),
      centre_(objectPosition + objectRotation * def.center),
      inverseRotation_(glm::inverse(objectRotation)) {
    switch (def.shape) {
        case ShapeType::Sphere:
            halfExtents_ = Vec3(def.radius);
            break;
        case ShapeType::Box:
            halfExtents_ = def.halfExtents;
            break;
        case ShapeType::Capsule:
            halfExtents_ = Vec3(def.radius, std::max(def.radius, def.height * 0.5f), def.radius);
            break;
        case ShapeType::Cylinder:
            halfExtents_ = Vec3(def.halfExtents.x, def.halfExtents.y, def.halfExtents.x);
            break;
    }
    if (isSphere_) {
        worldHalf_ = Vec3(radius_);
        worldGrowth_ = Vec3(1.0f);
    } else {
        // The box grown by r along its own axes spans |R| (h + r) along the world's.
        glm::mat3 r = glm::mat3_cast(objectRotation);
        glm::mat3 a(glm::abs(r[0]), glm::abs(r[1]), glm::abs(r[2]));
        worldHalf_ = a * halfExtents_;
        worldGrowth_ = a * Vec3(1.0f);
    }
    // Room for the rounding of the exact tests, which work in the volume's frame.
    float reach = std::max({std::fabs(centre_.x), std::fabs(centre_.y), std::fabs(centre_.z),
                            worldHalf_.x, worldHalf_.y, worldHalf_.z});
    slack_ = 0.01f + 1e-4f * reach;
}



Vec3 TriggerVolume::ToLocal(Vec3 world) const { return inverseRotation_ * (world - centre_); }

bool TriggerVolume::SweepTouches(Vec3 from, Vec3 to, float radius) const {
    Vec3 a = ToLocal(from);
    Vec3 d = ToLocal(to) - a;
    if (isSphere_) {
        // Closest point of the segment to the centre, against the summed radius.
        float reach = radius_ + radius;
        float len2 = glm::dot(d, d);
        float t = len2 > 0.0f ? std::clamp(-glm::dot(a, d) / len2, 0.0f, 1.0f) : 0.0f;
        Vec3 closest = a + d * t;
        return glm::dot(closest, closest) <= reach * reach;
    }
    // Slab test against the box grown by the radius, in the box's own frame.
    Vec3 e = halfExtents_ + Vec3(radius);
    float tmin = 0.0f;
    float tmax = 1.0f;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-12f) {
            if (a[i] < -e[i] || a[i] > e[i]) return false;
            continue;
        }
        float t1 = (-e[i] - a[i]) / d[i];
        float t2 = (e[i] - a[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    return true;
}

bool TriggerVolume::Overlaps(Vec3 centre, float radius) const {
    Vec3 p = ToLocal(centre);
    if (isSphere_) {
        float reach = radius_ + radius;
        return glm::dot(p, p) <= reach * reach;
    }
    Vec3 e = halfExtents_ + Vec3(radius);
    return std::fabs(p.x) <= e.x && std::fabs(p.y) <= e.y && std::fabs(p.z) <= e.z;
}

}  // namespace engine
