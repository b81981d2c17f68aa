#pragma once
// How far apart two Bullet bodies' convex shapes are at least. Private to src/engine/physics/.
#include <btBulletCollisionCommon.h>

namespace engine {

// Whether the two objects' shapes as placed now are more than `gap` apart, shown along one of a
// few separating axes (the gap along any direction is never more than the true distance); false
// when none shows it. Measured between the shapes as Bullet's contact tests see them (a core grown
// by the margin); knows boxes, spheres and cylinders standing on their y axis.
bool ConvexApartBy(const btCollisionObject& a, const btCollisionObject& b, btScalar gap);

}  // namespace engine
