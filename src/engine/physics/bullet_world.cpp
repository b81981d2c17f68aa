#include "engine/physics/bullet_world.h"

#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <tuple>
#include <typeinfo>

#include "engine/physics/bullet_memory.h"
#include "engine/physics/bullet_world_impl.h"
#include "engine/physics/convex_gap.h"
#include "engine/physics/trigger_volume.h"

namespace engine {

namespace {
constexpr float kSubstep = 1.0f / 200.0f;
// Bullet keeps contact points a little before surfaces meet; only closer ones count as a touch.
constexpr float kTouchDistance = 0.005f;
// A body with no mass would divide by zero in AddForce and in Bullet's solver.
constexpr float kMinMass = 1e-4f;
// How far beyond its path a body's list of nearby trigger volumes reaches: the list is made
// again once the body leaves that box, every few substeps for the fastest ball.
constexpr float kNearMargin = 1.5f;
// How much wider than Bullet's own a body's swept box is when telling that its continuous sweep
// would meet nothing.
constexpr float kSweepSlack = 0.01f;
// How much a sphere's box grows, in radii, for a turn of 0.01: sqrt(3), its bounding sphere's
// radius, times the angle, and a little over for rounding.
constexpr float kTurnAllowance = 0.02f;
// How much farther apart than a contact can form two shapes must be proven before their contact
// test is left out.
constexpr float kGapSlack = 0.01f;

// Two surfaces bounce and grip by the average of their settings, so a bouncy ball still bounces
// on a dead ground (Bullet's own rule, the product, would give nothing).
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}

btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}

std::unique_ptr<btCollisionShape> MakeShape(const ColliderDef& def) {
    switch (def.shape) {
        case ShapeType::Sphere:
            return std::make_unique<btSphereShape>(def.radius);
        case ShapeType::Box:
            return std::make_unique<btBoxShape>(ToBullet(def.halfExtents));
        case ShapeType::Capsule:
            // Bullet's capsule height is the straight part between the two caps.
            return std::make_unique<btCapsuleShape>(def.radius,
                                                    std::max(0.0f, def.height - 2.0f * def.radius));
        case ShapeType::Cylinder:
            return std::make_unique<btCylinderShape>(
                btVector3(def.halfExtents.x, def.halfExtents.y, def.halfExtents.x));
    }
    return nullptr;
}

bool Active(const PhysicsObject& po) { return po.object->activeInHierarchy(); }

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Whether comparing with == can tell it is the same value again (a NaN never equals itself).
bool Comparable(Vec3 v) { return v == v; }

#if CRICKET_PHYSICS_FAST_PATH
// Bit for bit, so that -0 and 0, which Bullet's arithmetic can tell apart, count as different.
bool SameBits(btScalar a, btScalar b) {
    std::uint32_t x, y;
    static_assert(sizeof x == sizeof a, "float physics");
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}
#endif

// The whole transform, unused vector lanes too: stricter than it needs to be, never looser.
bool SameBits(const btTransform& a, const btTransform& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool SameCentres(const std::vector<Vec3>& a, const std::vector<Vec3>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Vec3)) == 0;
}

#if CRICKET_PHYSICS_FAST_PATH
// Whether Bullet's contact test for the pair would add no contact point and change nothing: a
// GJK test (one shape at least a cylinder: the others have tests of their own) whose contact list
// is made and empty, for shapes proven farther apart than a point is ever kept at. GJK's distance
// is that of two points of the shapes, never less than the true one.
bool ProvenApart(btCollisionAlgorithm* algorithm, const btCollisionObject& a, const btCollisionObject& b) {
    const int typeA = a.getCollisionShape()->getShapeType();
    const int typeB = b.getCollisionShape()->getShapeType();
    if (typeA != CYLINDER_SHAPE_PROXYTYPE && typeB != CYLINDER_SHAPE_PROXYTYPE) return false;
    if (typeid(*algorithm) != typeid(btConvexConvexAlgorithm)) return false;
    const btPersistentManifold* manifold = static_cast<btConvexConvexAlgorithm*>(algorithm)->getManifold();
    if (!manifold || manifold->getNumContacts() != 0) return false;
    return ConvexApartBy(a, b, manifold->getContactBreakingThreshold() + kGapSlack);
}

// Bullet's narrowphase for one broadphase pair, leaving out the pairs ProvenApart.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    if (pair.m_algorithm && info.m_dispatchFunc == btDispatcherInfo::DISPATCH_DISCRETE &&
        ProvenApart(pair.m_algorithm, *static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject),
                    *static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject)))
        return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// btDbvtBroadphase::setAabb. A proxy in the dynamic set whose new box lies inside its leaf
// changes no tree: that call only counts itself, stores the box and moves the proxy to the head
// of the current stage's list, which is done here the same way. Any other box goes to Bullet.
void SetBroadphaseBox(btDbvtBroadphase& broadphase, btBroadphaseProxy* handle, const btVector3& lo,
                      const btVector3& hi, btDispatcher* dispatcher) {
    auto* proxy = static_cast<btDbvtProxy*>(handle);
    ATTRIBUTE_ALIGNED16(btDbvtVolume) box = btDbvtVolume::FromMM(lo, hi);
    if (proxy->stage == btDbvtBroadphase::STAGECOUNT || !Intersect(proxy->leaf->volume, box) ||
        !proxy->leaf->volume.Contain(box)) {
        broadphase.setAabb(handle, lo, hi, dispatcher);
        return;
    }
    ++broadphase.m_updates_call;
    btDbvtProxy*& from = broadphase.m_stageRoots[proxy->stage];
    if (proxy->links[0])
        proxy->links[0]->links[1] = proxy->links[1];
    else
        from = proxy->links[1];
    if (proxy->links[1]) proxy->links[1]->links[0] = proxy->links[0];
    proxy->m_aabbMin = lo;
    proxy->m_aabbMax = hi;
    proxy->stage = broadphase.m_stageCurrent;
    btDbvtProxy*& to = broadphase.m_stageRoots[broadphase.m_stageCurrent];
    proxy->links[0] = nullptr;
    proxy->links[1] = to;
    if (to) to->links[0] = proxy;
    to = proxy;
}
#endif  // CRICKET_PHYSICS_FAST_PATH
}  // namespace

#if CRICKET_PHYSICS_FAST_PATH
void DynamicsWorld::updateAabbs() {
    // Bullet's btCollisionWorld::updateAabbs and updateSingleAabb, step for step. The world is
    // always made with a btDbvtBroadphase.
    auto& broadphase = *static_cast<btDbvtBroadphase*>(m_broadphasePairCache);
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* object = m_collisionObjects[i];
        if (!m_forceUpdateAllAabbs && !object->isActive()) continue;
        auto* po = static_cast<PhysicsObject*>(object->getUserPointer());
        const btTransform& pose = object->getWorldTransform();
        // A moving dynamic body's box also covers where it was at the start of the substep.
        bool swept = getDispatchInfo().m_useContinuous &&
                     object->getInternalType() == btCollisionObject::CO_RIGID_BODY &&
                     !object->isStaticOrKinematicObject();
        btVector3 lo, hi;
        if (po && !swept && po->boundsKnown && SameBits(pose, po->boundsPose)) {
            lo = po->boundsMin;
            hi = po->boundsMax;
        } else {
            object->getCollisionShape()->getAabb(pose, lo, hi);
            lo -= threshold;
            hi += threshold;
            if (swept) {
                btVector3 lo2, hi2;
                object->getCollisionShape()->getAabb(object->getInterpolationWorldTransform(), lo2, hi2);
                lo2 -= threshold;
                hi2 += threshold;
                lo.setMin(lo2);
                hi.setMax(hi2);
            }
            if (po) {
                po->boundsKnown = !swept;
                po->boundsPose = pose;
                po->boundsMin = lo;
                po->boundsMax = hi;
            }
        }
        if (object->isStaticObject() || (hi - lo).length2() < btScalar(1e12))
            SetBroadphaseBox(broadphase, object->getBroadphaseHandle(), lo, hi, m_dispatcher1);
        else
            updateSingleAabb(object);  // a runaway body: Bullet takes it out of the simulation
    }
}

void DynamicsWorld::saveKinematicState(btScalar timeStep) {
    // The same tests as Bullet's walk over every object; only the work for a body that stood
    // still is saved.
    for (btRigidBody* body : kinematicBodies) {
        if (body->getActivationState() == ISLAND_SLEEPING || !body->isKinematicObject()) continue;
        auto* po = static_cast<PhysicsObject*>(body->getUserPointer());
        if (!po || body->getMotionState() || timeStep == btScalar(0.0)) {
            body->saveKinematicState(timeStep);
            continue;
        }
        PhysicsObject::KinematicVelocity& last = po->kinematicVelocity;
        const btTransform& now = body->getWorldTransform();
        // Bullet reads the last saved pose and the current one; for a body that stands still both
        // are `now`.
        bool same = last.known && SameBits(last.timeStep, timeStep) &&
                    SameBits(body->getInterpolationWorldTransform(), now) && SameBits(last.at, now);
        if (same) {
            body->setLinearVelocity(last.linear);
            body->setAngularVelocity(last.angular);
            body->setInterpolationLinearVelocity(last.linear);
            body->setInterpolationAngularVelocity(last.angular);
            continue;
        }
        bool still = SameBits(body->getInterpolationWorldTransform(), now);
        body->saveKinematicState(timeStep);
        // Only a body that stood still is looked up again: a moving one never meets its inputs twice.
        last.known = still;
        if (still) {
            last.at = now;
            last.timeStep = timeStep;
            last.linear = body->getLinearVelocity();
            last.angular = body->getAngularVelocity();
        }
    }
}

void DynamicsWorld::SaveKinematicPoses(btScalar timeStep) {
    for (btRigidBody* body : kinematicBodies) {
        if (body->getActivationState() == ISLAND_SLEEPING || !body->isKinematicObject()) continue;
        if (body->getMotionState() || timeStep == btScalar(0.0)) {
            body->saveKinematicState(timeStep);
            continue;
        }
        body->setInterpolationWorldTransform(body->getWorldTransform());
    }
}

bool DynamicsWorld::NothingNear(const btCollisionObject& body, const btVector3& lo, const btVector3& hi) const {
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        const btCollisionObject* other = m_collisionObjects[i];
        if (other == &body) continue;
        auto* proxy = static_cast<const btDbvtProxy*>(other->getBroadphaseHandle());
        if (!proxy || !proxy->leaf) return false;
        const btDbvtVolume& box = proxy->leaf->volume;
        // Written so that a box that is not a number is never found apart.
        bool apart = lo.x() > box.Maxs().x() || lo.y() > box.Maxs().y() || lo.z() > box.Maxs().z() ||
                     hi.x() < box.Mins().x() || hi.y() < box.Mins().y() || hi.z() < box.Mins().z();
        if (!apart) return false;
    }
    return true;
}

namespace {
// Whether the basis is a rotation to within a hundred thousandth in every entry of B * B^T.
bool NearlyOrthonormal(const btMatrix3x3& b) {
    auto near = [](btScalar value, btScalar expected) { return std::fabs(value - expected) <= 1e-5f; };
    return near(b[0].dot(b[0]), 1.0f) && near(b[1].dot(b[1]), 1.0f) && near(b[2].dot(b[2]), 1.0f) &&
           near(b[0].dot(b[1]), 0.0f) && near(b[0].dot(b[2]), 0.0f) && near(b[1].dot(b[2]), 0.0f);
}
}  // namespace

bool DynamicsWorld::Sweeps(const btRigidBody& body, const btTransform& predicted) const {
    // Bullet's tests, in its order.
    btScalar squareMotion = (predicted.getOrigin() - body.getWorldTransform().getOrigin()).length2();
    return getDispatchInfo().m_useContinuous && body.getCcdSquareMotionThreshold() &&
           body.getCcdSquareMotionThreshold() < squareMotion && body.getCollisionShape()->isConvex();
}

bool DynamicsWorld::SweepFindsNothing(const btRigidBody& body, const btTransform& predicted) const {
    const btTransform& from = body.getWorldTransform();
    // Bullet sweeps a sphere from `from` to `predicted` turned back to `from`'s basis. The
    // broadphase's ray test looks at an object only if the sphere's box, somewhere on that path,
    // meets the object's box; a centimetre more here covers the rounding in that test.
    btVector3 lo = from.getOrigin();
    btVector3 hi = lo;
    lo.setMin(predicted.getOrigin());
    hi.setMax(predicted.getOrigin());
    const btScalar radius = body.getCcdSweptSphereRadius();
    // btCollisionWorld::convexSweepTest grows the sphere's box by the turn between the two
    // bases, which are the same: for a rotation it finds a turn of rounding noise, far under
    // 0.01 (any angle below that moves the sphere's box less than 0.02 of its radius).
    const btScalar reach = radius * (1.0f + kTurnAllowance) + kSweepSlack;
    const btVector3 grow(reach, reach, reach);
    if (!NothingNear(body, lo - grow, hi + grow)) return false;
    if (NearlyOrthonormal(from.getBasis())) return true;
    // Any other basis: the sphere's box as convexSweepTest works it out.
    btTransform to = predicted;
    to.setBasis(from.getBasis());
    btVector3 linear, angular;
    btTransformUtil::calculateVelocity(from, to, 1.0f, linear, angular);
    btTransform turn;
    turn.setIdentity();
    turn.setRotation(from.getRotation());
    btSphereShape sphere(radius);
    btVector3 shapeLo, shapeHi;
    sphere.calculateTemporalAabb(turn, btVector3(0.0f, 0.0f, 0.0f), angular, 1.0f, shapeLo, shapeHi);
    const btVector3 slack(kSweepSlack, kSweepSlack, kSweepSlack);
    return NothingNear(body, lo + shapeLo - slack, hi + shapeHi + slack);
}

void DynamicsWorld::predictUnconstraintMotion(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isStaticOrKinematicObject()) continue;
        if (body->getLinearDamping() != btScalar(0.0) || body->getAngularDamping() != btScalar(0.0))
            body->applyDamping(timeStep);
        body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
    }
}

void DynamicsWorld::calculateSimulationIslands() {
    if (!NothingTouches()) {
        btDiscreteDynamicsWorld::calculateSimulationIslands();
        return;
    }
    // btSimulationIslandManager::updateActivationState and storeIslandActivationState with
    // nothing to unite.
    int island = 0;
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* object = m_collisionObjects[i];
        object->setHitFraction(1.0f);
        if (object->isStaticOrKinematicObject()) {
            object->setIslandTag(-1);
            object->setCompanionId(-2);
        } else {
            object->setIslandTag(island++);
            object->setCompanionId(-1);
        }
    }
}

void DynamicsWorld::solveConstraints(btContactSolverInfo& info) {
    bool lone = NothingTouches();
    for (int i = 0; lone && i < m_collisionObjects.size(); ++i) {
        const btCollisionObject* object = m_collisionObjects[i];
        if (object->isStaticOrKinematicObject()) continue;
        const btRigidBody* body = btRigidBody::upcast(object);
        lone = body && body->getInvMass() != btScalar(0.0);
    }
    if (!lone) {
        btDiscreteDynamicsWorld::solveConstraints(info);
        return;
    }
    const btScalar h = info.m_timeStep;
    const btVector3 zero(0.0f, 0.0f, 0.0f);
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* object = m_collisionObjects[i];
        if (object->isStaticOrKinematicObject()) continue;
        // btSimulationIslandManager::buildIslands: an island none of whose bodies is awake sleeps.
        int state = object->getActivationState();
        if (state != ACTIVE_TAG && state != DISABLE_DEACTIVATION) object->setActivationState(ISLAND_SLEEPING);
        // processIslands leaves sleeping islands out.
        if (!object->isActive()) continue;
        btRigidBody& body = *btRigidBody::upcast(object);
        // btSequentialImpulseConstraintSolver: initSolverBody and convertBodies ...
        btVector3 linear = body.getLinearVelocity();
        btVector3 angular = body.getAngularVelocity();
        btVector3 force = body.getTotalForce() * body.getInvMass() * h;
        btVector3 torque = body.getTotalTorque() * body.getInvInertiaTensorWorld() * h;
        const int flags = body.getFlags();
        if (flags & BT_ENABLE_GYROSCOPIC_FORCE_EXPLICIT)
            torque -= body.computeGyroscopicForceExplicit(info.m_maxGyroscopicForce) * body.getInvInertiaTensorWorld() * h;
        if (flags & BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_WORLD) torque += body.computeGyroscopicImpulseImplicit_World(h);
        if (flags & BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY) torque += body.computeGyroscopicImpulseImplicit_Body(h);
        // ... no iterations with nothing to solve, then writeBackBodies: the velocities plus the
        // solver's (zero) deltas, plus the impulses; with split impulses the transform, which
        // no push or turn moved, is written back as it was.
        linear += zero;
        angular += zero;
        body.setLinearVelocity(linear + force);
        body.setAngularVelocity(angular + torque);
        if (info.m_splitImpulse) {
            const btTransform pose = body.getWorldTransform();
            body.setWorldTransform(pose);
        }
        body.setCompanionId(-1);
    }
}

void DynamicsWorld::createPredictiveContacts(btScalar timeStep) {
    ReleasePredictiveContacts();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (Moves(*body)) {
            const btTransform& predicted = body->getInterpolationWorldTransform();
            if (Sweeps(*body, predicted) && !SweepFindsNothing(*body, predicted)) {
                createPredictiveContactsInternal(&body, 1, timeStep);
                continue;
            }
        }
        body->setHitFraction(1.0f);
    }
}

void DynamicsWorld::integrateTransforms(btScalar timeStep) {
    // Bullet's speculative restitution pass, off unless asked for, only comes with its own walk.
    if (m_applySpeculativeContactRestitution) {
        btDiscreteDynamicsWorld::integrateTransforms(timeStep);
        return;
    }
    btTransform predicted;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (!Moves(*body)) {
            body->setHitFraction(1.0f);
            continue;
        }
        body->predictIntegratedTransform(timeStep, predicted);
        if (Sweeps(*body, predicted) && !SweepFindsNothing(*body, predicted)) {
            integrateTransformsInternal(&body, 1, timeStep);
            continue;
        }
        body->setHitFraction(1.0f);
        body->proceedToTransform(predicted);
    }
}

#endif  // CRICKET_PHYSICS_FAST_PATH

BulletWorld::Impl::Impl(Context* context) : context(context) {
    world_.setGravity(ToBullet(gravity));
    // Only bodies that can move have their bounds refreshed every substep; the others get theirs
    // when they are placed.
    world_.setForceUpdateAllAabbs(false);
#if CRICKET_PHYSICS_FAST_PATH
    dispatcher_.setNearCallback(&NearCallback);
#endif
    btContactSolverInfo& info = world_.getSolverInfo();
    info.m_splitImpulse = 1;
    // Any penetration is resolved by the split impulse, so it never adds bounce energy.
    info.m_splitImpulsePenetrationThreshold = 0.0f;
    gCalculateCombinedRestitutionCallback = &AverageRestitution;
    gCalculateCombinedFrictionCallback = &AverageFriction;
    events_.reserve(kReservedEvents);
    delivering_.reserve(kReservedEvents);
    collided_.reserve(kReservedEvents);
    touching_.reserve(kReservedEvents);
    touchingNow_.reserve(kReservedEvents);
    ReservePairs();
}

void BulletWorld::Impl::ReservePairs() {
    // Bullet's pair list grows, with its hash tables, only as pairs are added: the most pairs a
    // match has at once would otherwise first be reached in play, when the stumps are knocked
    // over. Pairs of stand-in proxies, added and removed again, leave it that large and empty.
    // The list keeps pairs in the order they came whatever its size, so nothing else changes.
    constexpr int kPairs = 64;  // as many as the dispatcher has room for
    std::vector<btBroadphaseProxy> proxies(kPairs + 1);
    for (int i = 0; i <= kPairs; ++i) {
        proxies[i].m_uniqueId = -1 - i;
        proxies[i].m_collisionFilterGroup = btBroadphaseProxy::DefaultFilter;
        proxies[i].m_collisionFilterMask = btBroadphaseProxy::AllFilter;
    }
    btOverlappingPairCache& pairs = *broadphase_.getOverlappingPairCache();
    for (int i = 0; i < kPairs; ++i) pairs.addOverlappingPair(&proxies[i], &proxies[i + 1]);
    for (int i = 0; i < kPairs; ++i) pairs.removeOverlappingPair(&proxies[i], &proxies[i + 1], &dispatcher_);
    // The islands' union-find, made again each substep for the bodies simulated, likewise.
    world_.getSimulationIslandManager()->initUnionFind(kPairs);
}

BulletWorld::Impl::~Impl() {
    for (auto& po : objects_) {
        RemoveFromWorld(*po);
        if (po->body) {
            po->body->state().owner = nullptr;
            po->body->state().world = nullptr;
        }
    }
}

PhysicsObject* BulletWorld::Impl::Find(const SceneObject* object) const {
    auto it = index_.find(object);
    return it == index_.end() ? nullptr : it->second;
}

PhysicsObject& BulletWorld::Impl::Obtain(SceneObject* object) {
    if (PhysicsObject* po = Find(object)) return *po;
    objects_.push_back(std::make_unique<PhysicsObject>());
    PhysicsObject& po = *objects_.back();
    po.object = object;
    index_[object] = &po;
    return po;
}

void BulletWorld::Impl::DropIfEmpty(PhysicsObject& po) {
    if (!po.colliders.empty() || po.body) return;
    RemoveFromWorld(po);
    ForgetPairs(po);
    index_.erase(po.object);
    triggerSourcesStale_ = true;
    objects_.erase(std::find_if(objects_.begin(), objects_.end(),
                                [&po](const std::unique_ptr<PhysicsObject>& p) { return p.get() == &po; }));
}

void BulletWorld::Impl::AddCollider(Collider* collider) {
    PhysicsObject& po = Obtain(&collider->object());
    if (std::find(po.colliders.begin(), po.colliders.end(), collider) != po.colliders.end()) return;
    po.colliders.push_back(collider);
    // A trigger is no Bullet body: the sweep test reads it straight from the collider.
    if (!collider->isTrigger()) {
        Rebuild(po);
        return;
    }
    ++triggerColliders_;
    triggerSourcesStale_ = true;
    for (auto& owned : objects_) ReserveSweep(*owned);
}

void BulletWorld::Impl::RemoveCollider(Collider* collider) {
    PhysicsObject* po = Find(&collider->object());
    if (!po) return;
    auto it = std::find(po->colliders.begin(), po->colliders.end(), collider);
    if (it == po->colliders.end()) return;
    po->colliders.erase(it);
    if (collider->isTrigger()) {
        --triggerColliders_;
        triggerSourcesStale_ = true;
        inside_.erase(std::remove_if(inside_.begin(), inside_.end(),
                                     [collider](const TriggerPair& pair) { return pair.second == collider; }),
                      inside_.end());
        ++triggerEpoch_;
    } else {
        Rebuild(*po);
    }
    DropIfEmpty(*po);
}

void BulletWorld::Impl::AddBody(Rigidbody* body) {
    PhysicsObject& po = Obtain(&body->object());
    if (po.body == body) return;
    if (po.body) throw std::logic_error(po.object->Path() + " already has a Rigidbody");
    po.body = body;
    body->state().owner = &po;
    body->state().world = this;
    Rebuild(po);
}

void BulletWorld::Impl::RemoveBody(Rigidbody* body) {
    PhysicsObject* po = body->state().owner;
    if (!po) return;
    SaveVelocity(*po);
    ForgetPairs(*po);
    po->body = nullptr;
    body->state().owner = nullptr;
    body->state().world = nullptr;
    // Its colliders stay behind as static ones.
    Rebuild(*po);
    DropIfEmpty(*po);
}

void BulletWorld::Impl::SaveVelocity(PhysicsObject& po) {
    if (!po.body || !po.rb || po.kind != BodyKind::Dynamic) return;
    BodyState& state = po.body->state();
    state.velocity = FromBullet(po.rb->getLinearVelocity());
    state.angularVelocity = FromBullet(po.rb->getAngularVelocity());
}

void BulletWorld::Impl::BuildShape(PhysicsObject& po) {
    if (po.solids.size() == 1 && po.solids[0]->def().center == Vec3(0.0f)) {
        po.shapes.push_back(MakeShape(po.solids[0]->def()));
        return;
    }
    auto compound = std::make_unique<btCompoundShape>();
    for (Collider* solid : po.solids) {
        po.shapes.push_back(MakeShape(solid->def()));
        btTransform offset(btQuaternion::getIdentity(), ToBullet(solid->def().center));
        compound->addChildShape(offset, po.shapes.back().get());
    }
    // The root shape goes last.
    po.shapes.push_back(std::move(compound));
}

void BulletWorld::Impl::Rebuild(PhysicsObject& po) {
    SaveVelocity(po);
    RemoveFromWorld(po);
    po.rb.reset();
    po.shapes.clear();
    po.solids.clear();
    po.previousCentres.clear();
    po.previousAreChecked = false;
    po.checkedPoseKnown = false;
    po.boundsKnown = false;
    po.solidRadii.clear();
    for (Collider* c : po.colliders)
        if (!c->isTrigger()) {
            po.solids.push_back(c);
            po.solidRadii.push_back(c->BoundingRadius());
        }
    if (po.solids.empty()) return;

    BuildShape(po);
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, po.shapes.back().get());
    info.m_restitution = po.solids[0]->def().restitution;
    info.m_friction = po.solids[0]->def().friction;
    po.rb = std::make_unique<btRigidBody>(info);
    po.rb->setUserPointer(&po);
    // Bullet would act on contacts slightly before the surfaces meet and then take part of the
    // bounce away, so bounce heights would depend on where a substep happens to end.
    po.rb->setContactProcessingThreshold(0.0f);
    Vec3 p = po.object->position();
    Quat q = po.object->rotation();
    po.rb->setWorldTransform(ToBullet(p, q));
    po.rb->setInterpolationWorldTransform(ToBullet(p, q));
    po.syncedPosition = p;
    po.syncedRotation = q;
    po.syncedStamp = po.object->transformStamp();
    po.kind = BodyKind::Static;
    po.jumpNext = true;
    ReserveSweep(po);
    ApplyBodySettings(po);
}

void BulletWorld::Impl::ReserveSweep(PhysicsObject& po) {
    // Made with the scene: the first steps of play then find the room they need.
    if (!po.body || po.solids.empty()) return;
    po.previousCentres.reserve(po.solids.size());
    po.checkedCentres.reserve(po.solids.size());
    po.nearTriggers.reserve(triggerColliders_);
}

void BulletWorld::Impl::ApplyBodySettings(PhysicsObject& po) {
    if (!po.rb) return;
    btRigidBody& rb = *po.rb;
    const RigidbodyDef* def = po.body ? &po.body->state().def : nullptr;
    BodyKind kind = !def ? BodyKind::Static : def->isKinematic ? BodyKind::Kinematic : BodyKind::Dynamic;
    bool changed = kind != po.kind;
    // Bullet files static, kinematic and dynamic bodies in different broadphase groups.
    bool readd = changed && po.inWorld;
    if (readd) world_.removeRigidBody(&rb);

    const btVector3 zero(0.0f, 0.0f, 0.0f);
    if (kind == BodyKind::Dynamic) {
        float mass = std::max(def->mass, kMinMass);
        btVector3 inertia(0.0f, 0.0f, 0.0f);
        rb.getCollisionShape()->calculateLocalInertia(mass, inertia);
        rb.setMassProps(mass, inertia);
        rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        if (changed) {
            // What was set while the body was kinematic or not yet built takes effect now.
            BodyState& state = po.body->state();
            rb.setLinearVelocity(ToBullet(state.velocity));
            rb.setAngularVelocity(ToBullet(state.angularVelocity));
        }
    } else {
        rb.setMassProps(0.0f, zero);
        int flags = rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
        if (kind == BodyKind::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        rb.setCollisionFlags(flags);
        rb.setLinearVelocity(zero);
        rb.setAngularVelocity(zero);
    }
    rb.updateInertiaTensor();

    // The body's own flag, so a later world gravity never turns it back on.
    if (kind == BodyKind::Dynamic && def->useGravity) {
        rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(ToBullet(gravity));
    } else {
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(zero);
    }

    if (kind == BodyKind::Dynamic && def->continuous) {
        float radius = po.solids[0]->BoundingRadius();
        for (Collider* solid : po.solids) radius = std::min(radius, solid->BoundingRadius());
        rb.setCcdMotionThreshold(radius * 0.5f);
        rb.setCcdSweptSphereRadius(radius * 0.9f);
    } else {
        rb.setCcdMotionThreshold(0.0f);
        rb.setCcdSweptSphereRadius(0.0f);
    }
    // Drag is ours; Bullet's damping would apply it a second time.
    rb.setDamping(0.0f, 0.0f);
    // A dynamic body at rest sleeps until something touches, pushes or moves it (each of which
    // wakes it); a kinematic one is moved by its transform and never sleeps; a static one is
    // never simulated, and as a sleeper it is neither refreshed nor paired with sleeping bodies.
    if (kind == BodyKind::Dynamic) {
        rb.forceActivationState(ACTIVE_TAG);
        rb.setDeactivationTime(0.0f);
        po.settleKnown = false;
    } else {
        rb.forceActivationState(kind == BodyKind::Kinematic ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    }

    if (changed) po.jumpNext = true;
    po.kind = kind;
    if (readd) {
        world_.addRigidBody(&rb);
        worldChanged_ = true;
    }
    else if (!po.inWorld && Active(po))
        AddToWorld(po);
}

void BulletWorld::Impl::AddToWorld(PhysicsObject& po) {
    if (po.inWorld || !po.rb) return;
    world_.addRigidBody(po.rb.get());
    po.inWorld = true;
    po.jumpNext = true;
    worldChanged_ = true;
    ++triggerEpoch_;
}

void BulletWorld::Impl::RemoveFromWorld(PhysicsObject& po) {
    if (!po.inWorld) return;
    world_.removeRigidBody(po.rb.get());
    po.inWorld = false;
    worldChanged_ = true;
    ++triggerEpoch_;
}

void BulletWorld::Impl::RefillWorld() {
    // Bullet files bodies, pairs and contacts in the order they came and went, and its broadphase
    // tree and pair order follow every earlier move: left alone, each delivery would start from
    // the last one's leftovers. Emptied, reset and refilled in creation order, it starts afresh.
    for (auto& po : objects_)
        if (po->inWorld) world_.removeRigidBody(po->rb.get());
    broadphase_.resetPool(&dispatcher_);
    solver_.reset();
    for (auto& po : objects_)
        if (po->inWorld) world_.addRigidBody(po->rb.get());
    worldChanged_ = false;
}

void BulletWorld::Impl::ForgetPairs(const PhysicsObject& po) {
    auto ownTrigger = [&po](const Collider* c) {
        return std::find(po.colliders.begin(), po.colliders.end(), c) != po.colliders.end();
    };
    size_t pairs = inside_.size() + touching_.size();
    inside_.erase(std::remove_if(inside_.begin(), inside_.end(),
                                 [&](const TriggerPair& p) { return p.first == &po || ownTrigger(p.second); }),
                  inside_.end());
    touching_.erase(std::remove_if(touching_.begin(), touching_.end(),
                                   [&po](const ObjectPair& p) { return p.first == &po || p.second == &po; }),
                    touching_.end());
    if (inside_.size() + touching_.size() != pairs) ++triggerEpoch_;
}

bool BulletWorld::Impl::Inside(const TriggerPair& key) const {
    return std::find(inside_.begin(), inside_.end(), key) != inside_.end();
}

void BulletWorld::Impl::SetInside(const TriggerPair& key, bool inside) {
    auto it = std::find(inside_.begin(), inside_.end(), key);
    if (inside && it == inside_.end())
        inside_.push_back(key);
    else if (!inside && it != inside_.end())
        inside_.erase(it);
}

void BulletWorld::Impl::SetGravity(Vec3 value) {
    gravity = value;
    world_.setGravity(ToBullet(value));
    // Bullet only updates bodies in the world; the others get it here.
    for (auto& po : objects_)
        if (po->rb && po->kind == BodyKind::Dynamic && po->body->state().def.useGravity) {
            po->rb->setGravity(ToBullet(value));
            po->rb->activate(true);
        }
}

Vec3 BulletWorld::Impl::SolidCentre(const PhysicsObject& po, const Collider* solid) const {
    return FromBullet(po.rb->getWorldTransform() * ToBullet(solid->def().center));
}

void BulletWorld::Impl::SyncMembership() {
    anyDynamic_ = false;
    anySettling_ = false;
    bodies_.clear();
#if CRICKET_PHYSICS_FAST_PATH
    world_.kinematicBodies.clear();
#endif
    for (auto& owned : objects_) {
        PhysicsObject& po = *owned;
        bool active = Active(po);
        po.active = active;
        if (!active && (!inside_.empty() || !touching_.empty())) ForgetPairs(po);
        if (active && po.rb && !po.inWorld)
            AddToWorld(po);
        else if (!active && po.inWorld)
            RemoveFromWorld(po);
        anyDynamic_ = anyDynamic_ || (po.inWorld && po.kind == BodyKind::Dynamic);
        anySettling_ = anySettling_ ||
                       (po.inWorld && po.kind == BodyKind::Dynamic && po.body->state().def.settleTime > 0.0f);
        if (po.inWorld && po.body) bodies_.push_back(&po);
#if CRICKET_PHYSICS_FAST_PATH
        if (po.inWorld && po.kind == BodyKind::Kinematic) world_.kinematicBodies.push_back(po.rb.get());
#endif
    }
}

void BulletWorld::Impl::SyncTransforms() {
    anyKinematicMoving_ = false;
    for (auto& owned : objects_) {
        PhysicsObject& po = *owned;
        if (!po.inWorld) continue;
        btRigidBody& rb = *po.rb;
        // Standing where it stood at the last sync (its stamp unchanged), the object's pose is
        // the one kept then, and so is a kinematic body's target made from it.
        const unsigned stamp = po.object->transformStamp();
        const bool still = stamp == po.syncedStamp;
        Vec3 p = still ? po.syncedPosition : po.object->position();
        Quat q = still ? po.syncedRotation : po.object->rotation();
        bool moved = p != po.syncedPosition || q != po.syncedRotation;
        bool jump = po.kind == BodyKind::Kinematic ? po.jumpNext : moved || po.jumpNext;
        if (po.kind == BodyKind::Kinematic && !jump) {
            // Spread over the substeps, so contacts see the body's real speed.
            po.kinematicFrom = rb.getWorldTransform();
            if (!still || !po.kinematicToSynced) po.kinematicTo = ToBullet(p, q);
            anyKinematicMoving_ = anyKinematicMoving_ || !(po.kinematicFrom == po.kinematicTo);
        } else if (jump) {
            btTransform target = ToBullet(p, q);
            rb.setWorldTransform(target);
            rb.setInterpolationWorldTransform(target);
            po.kinematicFrom = po.kinematicTo = target;
            world_.updateSingleAabb(&rb);
            if (po.kind == BodyKind::Dynamic) rb.activate(true);
        }
        po.kinematicToSynced = po.kind == BodyKind::Kinematic || jump;
        po.syncedPosition = p;
        po.syncedRotation = q;
        po.syncedStamp = stamp;
        po.jumpNext = false;
        // A teleport starts the trigger sweep afresh where the body now is.
        if (po.body && (jump || po.previousCentres.size() != po.solids.size())) {
            po.previousCentres.clear();
            for (Collider* solid : po.solids) po.previousCentres.push_back(SolidCentre(po, solid));
            po.previousAreChecked = false;
        }
    }
}

void BulletWorld::Impl::MoveKinematics(float fraction) {
    if (!anyKinematicMoving_) return;
    for (PhysicsObject* body : bodies_) {
        PhysicsObject& po = *body;
        if (po.kind != BodyKind::Kinematic || po.kinematicFrom == po.kinematicTo) continue;
        btTransform t;
        t.setOrigin(po.kinematicFrom.getOrigin().lerp(po.kinematicTo.getOrigin(), fraction));
        t.setRotation(po.kinematicFrom.getRotation().slerp(po.kinematicTo.getRotation(), fraction));
        po.rb->setWorldTransform(t);
    }
}

void BulletWorld::Impl::ApplyDrag(float h) {
    for (PhysicsObject* body : bodies_) {
        PhysicsObject& po = *body;
        if (po.kind != BodyKind::Dynamic) continue;
        float drag = po.body->state().def.drag;
        if (drag > 0.0f) po.rb->setLinearVelocity(po.rb->getLinearVelocity() * (1.0f / (1.0f + drag * h)));
    }
}

void BulletWorld::Impl::SettleBodies(float h) {
    for (PhysicsObject* body : bodies_) {
        PhysicsObject& po = *body;
        if (po.kind != BodyKind::Dynamic) continue;
        const RigidbodyDef& def = po.body->state().def;
        btRigidBody& rb = *po.rb;
        if (!(def.settleTime > 0.0f) || !rb.isActive()) continue;
        const btTransform& pose = rb.getWorldTransform();
        const btQuaternion turn = pose.getRotation();
        // Within the distance and the angle (cos of half of it, for the quaternions' dot).
        bool stayed = po.settleKnown && pose.getOrigin().distance2(po.settleAt) <= def.settleDistance * def.settleDistance &&
                      std::fabs(turn.dot(po.settleTurn)) >= std::cos(0.5f * def.settleAngle);
        if (!stayed) {
            po.settleKnown = true;
            po.settleAt = pose.getOrigin();
            po.settleTurn = turn;
            po.settledFor = 0.0f;
            continue;
        }
        po.settledFor += h;
        // Resting on its contacts a piece still twitches above Bullet's sleeping speeds, which
        // would keep it awake; wanting to sleep, it sleeps with the rest of its island once none of
        // them moves, and wakes with it when something moves one.
        if (po.settledFor >= def.settleTime) rb.setActivationState(WANTS_DEACTIVATION);
    }
}

void BulletWorld::Impl::PlaceTriggers(bool movingOnly) {
    bool changed = false;
    if (movingOnly) {
        if (!anyMovingTrigger_) return;
        // A trigger on a simulated body moves with the body within the step.
        for (PlacedTrigger& t : triggers_) {
            if (!t.moving) continue;
            const btTransform& pose = t.owner->rb->getWorldTransform();
            Vec3 p = FromBullet(pose.getOrigin());
            Quat q = FromBullet(pose.getRotation());
            if (p == t.position && q == t.rotation) continue;
            t.position = p;
            t.rotation = q;
            t.volume = TriggerVolume(t.collider->def(), p, q);
            changed = true;
        }
    } else {
        if (triggerSourcesStale_) {
            triggerSources_.clear();
            for (auto& owned : objects_)
                for (const Collider* c : owned->colliders)
                    if (c->isTrigger()) triggerSources_.emplace_back(owned.get(), c);
            triggerSourcesStale_ = false;
        }
        size_t n = 0;
        anyMovingTrigger_ = false;
        for (auto [owner, c] : triggerSources_) {
            const PhysicsObject& po = *owner;
            if (!po.active) continue;
            bool moving = po.inWorld && po.kind != BodyKind::Static;
            anyMovingTrigger_ = anyMovingTrigger_ || moving;
            // Most volumes stand where they stood at the last step: their object's stamp says so
            // without reading its pose.
            if (n < triggers_.size()) {
                PlacedTrigger& t = triggers_[n];
                if (!po.inWorld && t.fromObject && t.owner == &po && t.collider == c &&
                    t.stamp == po.object->transformStamp()) {
                    t.moving = moving;
                    ++n;
                    continue;
                }
            }
            Vec3 p = po.inWorld ? FromBullet(po.rb->getWorldTransform().getOrigin()) : po.object->position();
            Quat q =
                po.inWorld ? FromBullet(po.rb->getWorldTransform().getRotation()) : po.object->rotation();
            if (n < triggers_.size()) {
                PlacedTrigger& t = triggers_[n];
                t.moving = moving;
                if (t.owner != &po || t.collider != c || t.position != p || t.rotation != q) {
                    t = {&po, c, moving, p, q, TriggerVolume(c->def(), p, q)};
                    changed = true;
                }
            } else {
                triggers_.push_back({&po, c, moving, p, q, TriggerVolume(c->def(), p, q)});
                changed = true;
            }
            PlacedTrigger& placed = triggers_[n];
            placed.fromObject = !po.inWorld;
            if (placed.fromObject) placed.stamp = po.object->transformStamp();
            ++n;
        }
        if (n != triggers_.size()) {
            triggers_.erase(triggers_.begin() + static_cast<std::ptrdiff_t>(n), triggers_.end());
            changed = true;
        }
    }
    if (changed) ++triggerEpoch_;
}

void BulletWorld::Impl::FindNearTriggers(PhysicsObject& po, Vec3 lo, Vec3 hi) {
    // The list holds while the body stays in the box it was made for and no volume has changed.
    if (po.nearKnown && po.nearEpoch == triggerEpoch_ && glm::all(glm::greaterThanEqual(lo, po.nearLo)) &&
        glm::all(glm::lessThanEqual(hi, po.nearHi)))
        return;
    po.nearTriggers.clear();
    // Room for every volume once, so a body's list never grows again in play.
    po.nearTriggers.reserve(triggers_.size());
    // A path that is not a number fits no box: every volume is looked at, as the exact tests decide.
    po.nearKnown = Finite(lo) && Finite(hi);
    if (!po.nearKnown) {
        for (size_t i = 0; i < triggers_.size(); ++i)
            if (triggers_[i].owner != &po) po.nearTriggers.push_back(i);
        return;
    }
    float radius = *std::max_element(po.solidRadii.begin(), po.solidRadii.end());
    po.nearLo = lo - Vec3(kNearMargin);
    po.nearHi = hi + Vec3(kNearMargin);
    po.nearEpoch = triggerEpoch_;
    // A volume that cannot touch a sphere of the largest radius anywhere in the box cannot touch
    // any of the body's solids on a path inside it.
    for (size_t i = 0; i < triggers_.size(); ++i)
        if (triggers_[i].owner != &po && triggers_[i].volume.MayTouch(po.nearLo, po.nearHi, radius))
            po.nearTriggers.push_back(i);
}

void BulletWorld::Impl::AddTriggersInside(const PhysicsObject& po) {
    for (const TriggerPair& pair : inside_) {
        if (pair.first != &po) continue;
        for (size_t i = 0; i < triggers_.size(); ++i) {
            if (triggers_[i].collider != pair.second || triggers_[i].owner == &po) continue;
            auto at = std::lower_bound(visit_.begin(), visit_.end(), i);
            if (at == visit_.end() || *at != i) visit_.insert(at, i);
        }
    }
}

void BulletWorld::Impl::DetectTriggers() {
    for (PhysicsObject* body : bodies_) {
        PhysicsObject& po = *body;
        const btTransform& pose = po.rb->getWorldTransform();
        // At rest where it was last checked, with every trigger where it was: the same answers
        // as last time, so nothing enters or leaves. At the checked transform the centres are the
        // checked ones, bit for bit, and they are where the last substep ended when those are too.
        if (po.checkedEpoch == triggerEpoch_ && po.checkedPoseKnown && po.previousAreChecked &&
            SameBits(pose, po.checkedPose))
            continue;
        centres_.clear();
        for (const Collider* solid : po.solids) centres_.push_back(SolidCentre(po, solid));
        bool unchanged = po.checkedEpoch == triggerEpoch_ && centres_ == po.previousCentres &&
                         centres_ == po.checkedCentres;
        if (unchanged) {
            po.previousCentres.assign(centres_.begin(), centres_.end());
            // Equal as numbers, which -0 and 0 are, but perhaps not bit for bit.
            po.previousAreChecked = SameCentres(po.previousCentres, po.checkedCentres);
            continue;
        }
        // Each solid's path through the substep, boxed once for every volume, and all of them
        // in one box.
        const size_t solids = po.solids.size();
        sweptLo_.clear();
        sweptHi_.clear();
        Vec3 lo(std::numeric_limits<float>::infinity());
        Vec3 hi(-std::numeric_limits<float>::infinity());
        for (size_t k = 0; k < solids; ++k) {
            sweptLo_.push_back(glm::min(po.previousCentres[k], centres_[k]));
            sweptHi_.push_back(glm::max(po.previousCentres[k], centres_[k]));
            lo = glm::min(lo, sweptLo_.back());
            hi = glm::max(hi, sweptHi_.back());
        }
        FindNearTriggers(po, lo, hi);
        bool insideAny = std::any_of(inside_.begin(), inside_.end(),
                                     [&po](const TriggerPair& pair) { return pair.first == &po; });
        // The volumes it may touch, and those it is in and may be leaving, in creation order; the
        // others can neither be entered nor left. A volume it is in overlapped it where it was
        // checked; when the volumes have not changed since and this substep's path starts there,
        // that volume may touch the path, so it is in the near list already.
        const std::vector<size_t>* visit = &po.nearTriggers;
        if (insideAny && !(po.checkedEpoch == triggerEpoch_ && po.previousAreChecked)) {
            visit_.assign(po.nearTriggers.begin(), po.nearTriggers.end());
            AddTriggersInside(po);
            visit = &visit_;
        }
        for (size_t index : *visit) {
            const PlacedTrigger& trigger = triggers_[index];
            bool overlaps = false;
            bool touched = false;
            bool near = false;
            for (size_t k = 0; k < solids; ++k) {
                float radius = po.solidRadii[k];
                // Most volumes are nowhere near: their bounds say so before the exact tests.
                if (!trigger.volume.MayTouch(sweptLo_[k], sweptHi_[k], radius)) continue;
                near = true;
                overlaps = overlaps || trigger.volume.Overlaps(centres_[k], radius);
                touched = touched || trigger.volume.SweepTouches(po.previousCentres[k], centres_[k], radius);
            }
            // Far from a volume it is not in: nothing to report or change.
            if (!near && !insideAny) continue;
            touched = touched || overlaps;
            TriggerPair key(&po, trigger.collider);
            bool wasInside = Inside(key);
            if (touched && !wasInside)
                events_.push_back({Runtime::EventKind::TriggerEnter, trigger.owner->object, po.object});
            // Crossed entirely within this substep: in and out again.
            if ((wasInside || touched) && !overlaps)
                events_.push_back({Runtime::EventKind::TriggerExit, trigger.owner->object, po.object});
            if (overlaps != wasInside) SetInside(key, overlaps);
        }
        po.checkedCentres.assign(centres_.begin(), centres_.end());
        po.checkedEpoch = triggerEpoch_;
        po.checkedPose = pose;
        po.checkedPoseKnown = std::all_of(centres_.begin(), centres_.end(), [](Vec3 c) { return Comparable(c); });
        po.previousCentres.assign(centres_.begin(), centres_.end());
        po.previousAreChecked = true;
    }
}

void BulletWorld::Impl::DetectContacts() {
    touchingNow_.clear();
    int count = dispatcher_.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* manifold = dispatcher_.getManifoldByIndexInternal(i);
        auto* a = static_cast<const PhysicsObject*>(manifold->getBody0()->getUserPointer());
        auto* b = static_cast<const PhysicsObject*>(manifold->getBody1()->getUserPointer());
        if (!a || !b || (!a->body && !b->body)) continue;
        bool touch = false;
        for (int j = 0; j < manifold->getNumContacts() && !touch; ++j)
            touch = manifold->getContactPoint(j).getDistance() <= kTouchDistance;
        if (!touch) continue;
        ObjectPair key = std::less<const PhysicsObject*>()(a, b) ? ObjectPair(a, b) : ObjectPair(b, a);
        if (std::find(touchingNow_.begin(), touchingNow_.end(), key) != touchingNow_.end()) continue;
        touchingNow_.push_back(key);
        if (std::find(touching_.begin(), touching_.end(), key) == touching_.end())
            events_.push_back({Runtime::EventKind::CollisionEnter, a->object, b->object});
    }
    touching_.swap(touchingNow_);
}

void BulletWorld::Impl::WriteBack() {
    for (PhysicsObject* body : bodies_) {
        PhysicsObject& po = *body;
        if (po.kind != BodyKind::Dynamic) continue;
        const btTransform& t = po.rb->getWorldTransform();
        po.object->SetPosition(FromBullet(t.getOrigin()));
        po.object->SetRotation(FromBullet(t.getRotation()));
        // Read back rather than keep what was written: a parent's transform rounds it.
        po.syncedPosition = po.object->position();
        po.syncedRotation = po.object->rotation();
        po.syncedStamp = po.object->transformStamp();
    }
}

void BulletWorld::Impl::Deliver() {
    delivering_.clear();
    delivering_.swap(events_);
    Runtime* runtime = context ? context->runtime : nullptr;
    if (!runtime) return;
    collided_.clear();
    auto send = [runtime](Runtime::EventKind kind, SceneObject& target, SceneObject& other) {
        if (target.destroyed() || other.destroyed() || !target.activeInHierarchy()) return;
        runtime->SendEvent(kind, target, other);
    };
    for (const Event& e : delivering_) {
        // A contact that breaks and forms again between substeps is one collision in the step.
        // Trigger crossings all count, in order: each enter is followed by its exit.
        if (e.kind == Runtime::EventKind::CollisionEnter) {
            const SceneObject* first = std::min(e.a, e.b, std::less<const SceneObject*>());
            SceneObjectPair key(first, first == e.a ? e.b : e.a);
            if (std::find(collided_.begin(), collided_.end(), key) != collided_.end()) continue;
            collided_.push_back(key);
        }
        send(e.kind, *e.a, *e.b);
        send(e.kind, *e.b, *e.a);
    }
}

void BulletWorld::Impl::Step(float dt) {
    if (!(dt > 0.0f)) return;
    int substeps = std::max(1, static_cast<int>(std::lround(dt / kSubstep)));
    float h = dt / static_cast<float>(substeps);
    SyncMembership();
    SyncTransforms();
    // Between deliveries, when nothing is dynamic and so no contact is lost, and after the
    // transforms, so the broadphase is built where the bodies are now.
    if (worldChanged_ && !anyDynamic_) RefillWorld();
    PlaceTriggers(false);
    for (int i = 0; i < substeps; ++i) {
        MoveKinematics(static_cast<float>(i + 1) / static_cast<float>(substeps));
        ApplyDrag(h);
        // No internal substeps: we run them ourselves to look at triggers and contacts in between.
        // With the ball in the bowler's hand and the stumps standing nothing is dynamic, and a
        // full step would only find that out.
#if CRICKET_PHYSICS_FAST_PATH
        if (!anyDynamic_)
            world_.StepWithoutDynamicBodies(h);
        else
#endif
        {
            world_.stepSimulation(h, 0);
            if (anySettling_) SettleBodies(h);
        }
        PlaceTriggers(true);
        DetectTriggers();
        DetectContacts();
    }
    WriteBack();
    // Events may remove bodies; the list is made again at the next step.
    bodies_.clear();
    Deliver();
}

#if CRICKET_PHYSICS_FAST_PATH
// Bullet's memory comes from the pool before the world makes its first Bullet object.
BulletWorld::BulletWorld(Context* context)
    : impl_((UseBulletMemoryPool(), std::make_unique<Impl>(context))) {}
#else
BulletWorld::BulletWorld(Context* context) : impl_(std::make_unique<Impl>(context)) {}
#endif
BulletWorld::~BulletWorld() = default;

Vec3 BulletWorld::gravity() const { return impl_->gravity; }
void BulletWorld::SetGravity(Vec3 gravity) { impl_->SetGravity(gravity); }
void BulletWorld::AddCollider(Collider* collider) { impl_->AddCollider(collider); }
void BulletWorld::RemoveCollider(Collider* collider) { impl_->RemoveCollider(collider); }
void BulletWorld::AddBody(Rigidbody* body) { impl_->AddBody(body); }
void BulletWorld::RemoveBody(Rigidbody* body) { impl_->RemoveBody(body); }
void BulletWorld::Step(float dt) { impl_->Step(dt); }

}  // namespace engine
