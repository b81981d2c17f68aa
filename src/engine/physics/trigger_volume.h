#pragma once
// A trigger collider placed in the world, tested against moving bounding spheres.
#include "platform/physics.h"

namespace engine {

class TriggerVolume {
  public:
    // The collider's shape at its object's world pose.
    TriggerVolume(const ColliderDef& def, Vec3 objectPosition, Quat objectRotation);

    // Whether a sphere of `radius` moving in a straight line from `from` to `to` touches the volume.
    bool SweepTouches(Vec3 from, Vec3 to, float radius) const;
    // Whether a sphere of `radius` at `centre` overlaps the volume.
    bool Overlaps(Vec3 centre, float radius) const;
    // Whether a sphere of `radius` whose centre stays within the world box [lo, hi] may touch the
    // volume. False only when neither test above can hold for any centre in the box, so a body
    // can be culled by it without changing any result.
    bool MayTouch(Vec3 lo, Vec3 hi, float radius) const {
        for (int i = 0; i < 3; ++i) {
            float half = worldHalf_[i] + radius * worldGrowth_[i] + slack_;
            if (lo[i] > centre_[i] + half || hi[i] < centre_[i] - half) return false;
        }
        return true;
    }

  private:
    Vec3 ToLocal(Vec3 world) const;

    bool isSphere_;
    // Box half sizes; capsules and cylinders are tested as their bounding box.
    Vec3 halfExtents_;
    float radius_;
    Vec3 centre_;
    Quat inverseRotation_;
    // World half sizes of the volume's bounding box, and how much one unit of growth along the
    // volume's own axes widens it.
    Vec3 worldHalf_;
    Vec3 worldGrowth_;
    float slack_;
};

}  // namespace engine
