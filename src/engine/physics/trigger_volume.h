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

  private:
    Vec3 ToLocal(Vec3 world) const;

    bool isSphere_;
    // Box half sizes; capsules and cylinders are tested as their bounding box.
    Vec3 halfExtents_;
    float radius_;
    Vec3 centre_;
    Quat inverseRotation_;
};

}  // namespace engine
