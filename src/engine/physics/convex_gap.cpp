#include "engine/physics/convex_gap.h"

#include <cmath>

namespace engine {

namespace {

// One shape in world space as Bullet's contact tests see it: a core, placed by the object's
// transform, grown by a margin in every direction. A box's core has half extents `core`; a
// cylinder's is (radius, half height, radius); a sphere's is its centre, its margin its radius.
struct Solid {
    enum class Kind { Box, Sphere, Cylinder } kind;
    const btTransform* pose;
    btVector3 core;
    btScalar margin;
};

// Whether the shape is one of the known ones with a core that is a real shape (a margin larger
// than the shape leaves none).
bool Describe(const btCollisionObject& object, Solid& solid) {
    const btCollisionShape* shape = object.getCollisionShape();
    solid.pose = &object.getWorldTransform();
    solid.margin = shape->getMargin();
    switch (shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            solid.kind = Solid::Kind::Box;
            solid.core = static_cast<const btBoxShape*>(shape)->getImplicitShapeDimensions();
            break;
        case SPHERE_SHAPE_PROXYTYPE:
            solid.kind = Solid::Kind::Sphere;
            solid.core = btVector3(0.0f, 0.0f, 0.0f);
            break;
        case CYLINDER_SHAPE_PROXYTYPE:
            if (static_cast<const btCylinderShape*>(shape)->getUpAxis() != 1) return false;
            solid.kind = Solid::Kind::Cylinder;
            solid.core = static_cast<const btCylinderShape*>(shape)->getImplicitShapeDimensions();
            break;
        default:
            return false;
    }
    return solid.core.x() >= 0.0f && solid.core.y() >= 0.0f && solid.core.z() >= 0.0f && solid.margin >= 0.0f;
}

// Half the width of the shape's shadow on the unit direction `n`: the core's, through the basis
// as it is (a rotation or not), and the margin.
btScalar Reach(const Solid& solid, const btVector3& n) {
    const btMatrix3x3& basis = solid.pose->getBasis();
    const btScalar x = n.dot(basis.getColumn(0));
    const btScalar y = n.dot(basis.getColumn(1));
    const btScalar z = n.dot(basis.getColumn(2));
    const btVector3& c = solid.core;
    switch (solid.kind) {
        case Solid::Kind::Sphere:
            return solid.margin;
        case Solid::Kind::Box:
            return std::fabs(x) * c.x() + std::fabs(y) * c.y() + std::fabs(z) * c.z() + solid.margin;
        case Solid::Kind::Cylinder:
            return std::fabs(y) * c.y() + std::sqrt(x * x + z * z) * c.x() + solid.margin;
    }
    return 0.0f;
}

}  // namespace

bool ConvexApartBy(const btCollisionObject& a, const btCollisionObject& b, btScalar gap) {
    Solid one, two;
    if (!Describe(a, one) || !Describe(b, two)) return false;
    const btVector3 between = b.getWorldTransform().getOrigin() - a.getWorldTransform().getOrigin();
    // Whether the gap along `axis`, of any length but one too short to point anywhere, is more.
    auto apartAlong = [&](const btVector3& axis) {
        const btScalar length2 = axis.length2();
        if (!(length2 > 1e-12f)) return false;
        const btVector3 n = axis / std::sqrt(length2);
        return std::fabs(n.dot(between)) - Reach(one, n) - Reach(two, n) > gap;
    };
    // A box's faces first: what lies on the ground is kept off it along the ground's up.
    for (const Solid* solid : {&one, &two})
        if (solid->kind == Solid::Kind::Box)
            for (int i = 0; i < 3; ++i)
                if (apartAlong(solid->pose->getBasis().getColumn(i))) return true;
    for (const Solid* solid : {&one, &two})
        if (solid->kind == Solid::Kind::Cylinder && apartAlong(solid->pose->getBasis().getColumn(1))) return true;
    if (apartAlong(between)) return true;
    // Two cylinders lying across each other are kept apart along the line square to both.
    return one.kind == Solid::Kind::Cylinder && two.kind == Solid::Kind::Cylinder &&
           apartAlong(one.pose->getBasis().getColumn(1).cross(two.pose->getBasis().getColumn(1)));
}

}  // namespace engine
