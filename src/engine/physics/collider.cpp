/*
 * Enters a collider in the Bullet world on attach, takes it out on detach, and works out the
 * radius of a sphere that encloses its shape. With no physics world in the context, both hooks do
 * nothing.
 */
#include <algorithm>
#include <cmath>

#include "engine/physics/bullet_world.h"
#include "platform/physics.h"

namespace engine {

namespace {
BulletWorld* WorldOf(const Component& component) {
    return static_cast<BulletWorld*>(component.context().physics);
}
}  // namespace

// The world forgets a collider in OnDetach, which the runtime calls before any component dies.
Collider::~Collider() = default;

// Measured from the shape's own centre; def_.center plays no part.
float Collider::BoundingRadius() const {
    switch (def_.shape) {
        case ShapeType::Sphere:
            return def_.radius;
        case ShapeType::Box:
            return glm::length(def_.halfExtents);
        case ShapeType::Capsule:
            // The height includes the round ends, and a short capsule is still a sphere: radius
            // 0.5 with height 0.6 gives 0.5.
            return std::max(def_.radius, def_.height * 0.5f);
        // The rim is farthest out: radius 3 and half height 4 give 5.
        case ShapeType::Cylinder:
            return std::hypot(def_.halfExtents.x, def_.halfExtents.y);
    }
    return def_.radius;
}

void Collider::OnAttach() {
    if (BulletWorld* world = WorldOf(*this)) world->AddCollider(this);
}

void Collider::OnDetach() {
    if (BulletWorld* world = WorldOf(*this)) world->RemoveCollider(this);
}

}  // namespace engine
