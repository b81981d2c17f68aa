#pragma once
// What the physics module keeps per scene object. Private to src/engine/physics/.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/physics/bullet_world.h"

namespace engine {

// How a Bullet body moves.
enum class BodyKind { Static, Kinematic, Dynamic };

// One scene object's colliders, its rigidbody and their Bullet counterpart.
struct PhysicsObject {
    SceneObject* object = nullptr;
    // In attach order.
    std::vector<Collider*> colliders;
    Rigidbody* body = nullptr;

    // The non-trigger colliders, which together make the Bullet body's shape.
    std::vector<Collider*> solids;
    // Each solid's bounding radius, for the trigger tests.
    std::vector<float> solidRadii;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::unique_ptr<btRigidBody> rb;
    BodyKind kind = BodyKind::Static;
    bool inWorld = false;
    // Whether the object was active in the hierarchy when this step's membership was settled.
    bool active = false;

    // The object's world transform as physics last read or wrote it; any other value means game
    // code moved the object.
    Vec3 syncedPosition{0.0f};
    Quat syncedRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // The object's transform stamp when they were read: unchanged, so are they.
    unsigned syncedStamp = 0;
    // A kinematic body that just appeared or changed kind jumps to its transform instead of
    // sweeping there, so a reset does not drag it through every volume on the way.
    bool jumpNext = true;
    // Kinematic motion over the current step, spread across the substeps.
    btTransform kinematicFrom = btTransform::getIdentity();
    btTransform kinematicTo = btTransform::getIdentity();
    // Whether kinematicTo was made from syncedPosition and syncedRotation.
    bool kinematicToSynced = false;
    // Centre of each solid at the end of the previous substep: where the trigger sweep starts.
    std::vector<Vec3> previousCentres;
    // Where the solids were when the triggers were last checked against them, at which trigger
    // epoch: a body still there, with the triggers unchanged, is skipped.
    std::vector<Vec3> checkedCentres;
    // Whether previousCentres holds checkedCentres, bit for bit: set where both are written.
    bool previousAreChecked = false;
    unsigned checkedEpoch = 0;
    // The Bullet body's transform at that check, once its centres were numbers: the same bits
    // give the same centres without working them out.
    btTransform checkedPose;
    bool checkedPoseKnown = false;
    // The active triggers (by index) that may touch the body anywhere in the box [nearLo,
    // nearHi], as they were at trigger epoch nearEpoch.
    std::vector<size_t> nearTriggers;
    Vec3 nearLo{0.0f};
    Vec3 nearHi{0.0f};
    unsigned nearEpoch = 0;
    bool nearKnown = false;

    // The broadphase box last worked out for the Bullet body at `boundsPose`, when it depended on
    // that transform alone.
    bool boundsKnown = false;
    btTransform boundsPose;
    btVector3 boundsMin;
    btVector3 boundsMax;

    // Where a body that comes to rest (RigidbodyDef::settleTime) has stayed, and for how long.
    bool settleKnown = false;
    btVector3 settleAt;
    btQuaternion settleTurn;
    float settledFor = 0.0f;

    // The last velocities Bullet worked out for this body as a kinematic one, and from what.
    struct KinematicVelocity {
        bool known = false;
        btTransform at;
        btScalar timeStep = 0.0f;
        btVector3 linear;
        btVector3 angular;
    } kinematicVelocity;
};

// Rigidbody settings, and the velocity waiting for a Bullet body (or kept while kinematic).
struct BodyState {
    RigidbodyDef def;
    Vec3 velocity{0.0f};
    Vec3 angularVelocity{0.0f};
    BulletWorld::Impl* world = nullptr;
    PhysicsObject* owner = nullptr;

    // The live Bullet body while it is simulated as dynamic, else null.
    btRigidBody* dynamicBody() const {
        return owner && owner->rb && owner->kind == BodyKind::Dynamic ? owner->rb.get() : nullptr;
    }
};

inline btVector3 ToBullet(Vec3 v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 FromBullet(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBullet(Quat q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat FromBullet(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBullet(Vec3 position, Quat rotation) {
    return btTransform(ToBullet(rotation), ToBullet(position));
}

}  // namespace engine
