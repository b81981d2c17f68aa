#pragma once
// The Bullet world behind BulletWorld, shared by the collider and rigidbody code of this module.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/physics/bullet_world.h"
#include "engine/physics/physics_object.h"
#include "engine/physics/trigger_volume.h"
#include "engine/runtime/runtime.h"

// The fast path, CMake's CRICKET_PHYSICS_FAST_PATH (on unless turned off): our own copies of four
// of Bullet's passes, a short way through its broadphase's internals, the contact tests left out
// for shapes proven apart, the step with nothing dynamic, and the memory pool. Each gives the bits
// Bullet's own code gives, and each is written against Bullet 3.24's code. Off, the world runs
// Bullet's own passes; the determinism test is built that way too and must give the same matches.
#ifndef CRICKET_PHYSICS_FAST_PATH
#define CRICKET_PHYSICS_FAST_PATH 1
#endif
#if CRICKET_PHYSICS_FAST_PATH && BT_BULLET_VERSION != 324
#error "the physics fast path copies Bullet 3.24's passes: compare them with this Bullet's, or configure with -DCRICKET_PHYSICS_FAST_PATH=OFF"
#endif

namespace engine {

// Bullet's dispatcher with room for the contact manifolds of every pair a scene has at once: its
// list would otherwise first grow in play, when the stumps are knocked over.
class Dispatcher : public btCollisionDispatcher {
public:
    explicit Dispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
        m_manifoldsPtr.reserve(64);
    }
};

#if !CRICKET_PHYSICS_FAST_PATH
using DynamicsWorld = btDiscreteDynamicsWorld;
using ConstraintSolver = btSequentialImpulseConstraintSolver;
#else
// Bullet's world, with the step for the times when no body in it is dynamic.
class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    // Bullet's own pass, which works out every awake kinematic body's velocity from where it was
    // and where it is now, except that a body still where it was when last worked out, over a
    // substep of the same length, is given that last result again: the same inputs, so the same
    // bits. The standing stumps are such bodies in every substep of a delivery.
    void saveKinematicState(btScalar timeStep) override;

    // Bullet's own, except that a body without damping is not damped: Bullet scales its
    // velocities by (1 - 0)^h, exactly 1, with two calls of powf. (Bullet's additional damping
    // comes only with a body's construction info, and no body here is made with it.)
    void predictUnconstraintMotion(btScalar timeStep) override;
    // Bullet's own, releasing last step's predictive contacts the way ReleasePredictiveContacts
    // does, and leaving out a body's sweep where SweepFindsNothing. The transform Bullet predicts
    // here is the one predictUnconstraintMotion has just put in the body's interpolation
    // transform (the same call on the same transform and velocities), so it is read from there;
    // and a body Bullet would not sweep gets only what Bullet gives it, a hit fraction of 1.
    void createPredictiveContacts(btScalar timeStep) override;
    // Bullet's own, body by body, leaving out a body's sweep where SweepFindsNothing: the body
    // then moves the whole substep, as Bullet would move it after an empty sweep. A body Bullet
    // would not sweep moves to its predicted transform here, as Bullet's pass moves it.
    void integrateTransforms(btScalar timeStep) override;
    // releasePredictiveContacts, except that the list keeps its storage: Bullet's clear() frees
    // it, so every substep of a ball in flight would allocate it again.
    void ReleasePredictiveContacts() {
        for (int i = 0; i < m_predictiveManifolds.size(); ++i)
            m_dispatcher1->releaseManifold(m_predictiveManifolds[i]);
        m_predictiveManifolds.resize(0);
    }

    // Whether no two objects can act on each other in this substep: no broadphase pair, contact,
    // predictive contact or constraint. Then every body Bullet simulates is an island of its own.
    bool NothingTouches() const {
        return m_constraints.size() == 0 && m_predictiveManifolds.size() == 0 &&
               m_dispatcher1->getNumManifolds() == 0 &&
               m_broadphasePairCache->getOverlappingPairCache()->getNumOverlappingPairs() == 0;
    }
    // Bullet's own; where NothingTouches, what its union-find comes to without one: each body not
    // static or kinematic is numbered as its own island, in world order.
    void calculateSimulationIslands() override;
    // Bullet's own; where NothingTouches, what its islands and its solver do for bodies with
    // nothing to solve: a lone body that wants to sleep sleeps, and each awake one gains the
    // impulse of its forces (and its gyroscopic term), its velocities passed through the solver's
    // arithmetic, the same sums in the same order. Bodies Bullet would solve otherwise (no mass,
    // not rigid) go to Bullet's own pass.
    void solveConstraints(btContactSolverInfo& solverInfo) override;

    // Whether Bullet's passes look at the body's motion at all: an awake dynamic body. The
    // others get a hit fraction of 1 and keep their transform.
    static bool Moves(const btRigidBody& body) { return body.isActive() && !body.isStaticOrKinematicObject(); }
    // Whether Bullet sweeps a moving body over the substep on its way to `predicted`: a
    // continuous convex body moving farther than its motion threshold.
    bool Sweeps(const btRigidBody& body, const btTransform& predicted) const;
    // Whether that sweep would meet no other object: it sweeps a sphere from the body's
    // transform to `predicted` and looks only at objects whose broadphase box the sphere's path
    // crosses; none of those boxes is near.
    bool SweepFindsNothing(const btRigidBody& body, const btTransform& predicted) const;
    // Whether no object but `body` has a broadphase box meeting [lo, hi].
    bool NothingNear(const btCollisionObject& body, const btVector3& lo, const btVector3& hi) const;

    // The kinematic bodies in the world, the only ones that pass needs: each is worked out on
    // its own, so the order does not matter.
    std::vector<btRigidBody*> kinematicBodies;

    // Bullet's refresh of the awake bodies' bounds, handing the broadphase the very same boxes in
    // the same order, with two savings: a body whose box depends on its transform alone (no
    // swept box) and that has not moved reuses the box worked out last time, and a box that stays
    // inside the body's broadphase leaf takes the broadphase's own short way (the call counted,
    // the body moved to the current stage) without the rest of its update.
    void updateAabbs() override;

    // saveKinematicState when nothing is dynamic: each awake kinematic body keeps its pose as
    // the one its next velocity is worked out from, and its velocities are left as they were.
    // Nothing reads them before the next real step works them out again from the poses alone
    // (only contacts with dynamic bodies do, and the game reads its own copy).
    void SaveKinematicPoses(btScalar timeStep);

    // What stepSimulation(h, 0) changes when nothing is dynamic, and only what is read later:
    // the kinematic bodies' last poses, which the next real step reads, and the broadphase,
    // which follows them. There are no contacts to find, solve or integrate: Bullet pairs a
    // kinematic body with dynamic bodies only.
    void StepWithoutDynamicBodies(btScalar h) {
        SaveKinematicPoses(h);
        ReleasePredictiveContacts();
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) m_nonStaticRigidBodies[i]->setHitFraction(1.0f);
        performDiscreteCollisionDetection();
    }
};

// Bullet's solver with room made up front in the arrays it fills each step: a step with more
// contacts than any before would otherwise grow them in play.
class ConstraintSolver : public btSequentialImpulseConstraintSolver {
public:
    ConstraintSolver() {
        constexpr int kBodies = 64, kContacts = 256, kBodyIds = 1024;
        m_tmpSolverBodyPool.reserve(kBodies);
        m_tmpSolverContactConstraintPool.reserve(kContacts);
        m_tmpSolverContactFrictionConstraintPool.reserve(2 * kContacts);
        m_tmpSolverContactRollingFrictionConstraintPool.reserve(2 * kContacts);
        m_orderTmpConstraintPool.reserve(2 * kContacts);
        m_orderFrictionConstraintPool.reserve(2 * kContacts);
        m_kinematicBodyUniqueIdToSolverBodyTable.reserve(kBodyIds);
    }
};
#endif  // CRICKET_PHYSICS_FAST_PATH

struct BulletWorld::Impl {
    explicit Impl(Context* context);
    ~Impl();

    void AddCollider(Collider* collider);
    void RemoveCollider(Collider* collider);
    void AddBody(Rigidbody* body);
    void RemoveBody(Rigidbody* body);
    void SetGravity(Vec3 value);
    void Step(float dt);

    // Puts the body's kind, mass, gravity and velocity into its Bullet body.
    void ApplyBodySettings(PhysicsObject& po);
    // Keeps a dynamic body's Bullet velocity in its state before the Bullet body changes.
    static void SaveVelocity(PhysicsObject& po);

    Context* context;
    Vec3 gravity{0.0f, -9.81f, 0.0f};

  private:
    struct Event {
        Runtime::EventKind kind;
        SceneObject* a;
        SceneObject* b;
    };
    using TriggerPair = std::pair<const PhysicsObject*, const Collider*>;
    using ObjectPair = std::pair<const PhysicsObject*, const PhysicsObject*>;
    using SceneObjectPair = std::pair<const SceneObject*, const SceneObject*>;

    PhysicsObject* Find(const SceneObject* object) const;
    PhysicsObject& Obtain(SceneObject* object);
    // Drops the object's record once it has neither colliders nor a rigidbody.
    void DropIfEmpty(PhysicsObject& po);
    // Remakes the Bullet body after the object's colliders or rigidbody changed.
    void Rebuild(PhysicsObject& po);
    void BuildShape(PhysicsObject& po);
    void AddToWorld(PhysicsObject& po);
    void RemoveFromWorld(PhysicsObject& po);
    // Room in Bullet's broadphase pair list for every pair a scene has at once.
    void ReservePairs();
    // Empties Bullet's world and fills it again in creation order, with a fresh broadphase.
    void RefillWorld();
    // Forgets every trigger and contact pair the object takes part in.
    void ForgetPairs(const PhysicsObject& po);
    // Room in a body's trigger sweep lists for its solids and every trigger there is.
    void ReserveSweep(PhysicsObject& po);

    void SyncMembership();
    void SyncTransforms();
    void MoveKinematics(float fraction);
    void ApplyDrag(float h);
    // Lays to rest the bodies that have stayed put for as long as their settleTime asks.
    void SettleBodies(float h);
    // Places the active triggers where they are for this step: fixed ones once, those on
    // simulated bodies again each substep (`movingOnly`).
    void PlaceTriggers(bool movingOnly);
    void DetectTriggers();
    // Makes the body's list of trigger volumes that may touch it, unless the one it has still
    // covers its path through this substep, [lo, hi].
    void FindNearTriggers(PhysicsObject& po, Vec3 lo, Vec3 hi);
    // Adds to visit_ the volumes the body is in, keeping it in creation order.
    void AddTriggersInside(const PhysicsObject& po);
    void DetectContacts();
    void WriteBack();
    void Deliver();
    // Whether a trigger pair is inside; keeps it so when `inside`.
    bool Inside(const TriggerPair& key) const;
    void SetInside(const TriggerPair& key, bool inside);

    Vec3 SolidCentre(const PhysicsObject& po, const Collider* solid) const;

    btDefaultCollisionConfiguration config_;
    Dispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    ConstraintSolver solver_;
    DynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
    // Whether any body in the world is dynamic this step.
    bool anyDynamic_ = false;
    // Whether a dynamic body in the world comes to rest by its own settle time.
    bool anySettling_ = false;
    // Whether a body came, went or changed kind since the world was last refilled.
    bool worldChanged_ = false;
    // Whether a kinematic body moves in this step.
    bool anyKinematicMoving_ = false;

    struct PlacedTrigger {
        const PhysicsObject* owner;
        const Collider* collider;
        // Whether it rides on a simulated body and so moves within the step.
        bool moving;
        Vec3 position;
        Quat rotation;
        TriggerVolume volume;
        // For a trigger on an object outside Bullet's world, where the pose was read from: the
        // object's transform stamp then.
        bool fromObject = false;
        unsigned stamp = 0;
    };

    // Creation order, so a run repeats exactly.
    std::vector<std::unique_ptr<PhysicsObject>> objects_;
    std::unordered_map<const SceneObject*, PhysicsObject*> index_;
    // The objects with a rigidbody in Bullet's world this step, in creation order.
    std::vector<PhysicsObject*> bodies_;
    // Every trigger collider with its object, active or not, in creation order: the objects
    // without one need no look at each step. Made again after a trigger comes or goes.
    std::vector<std::pair<const PhysicsObject*, const Collider*>> triggerSources_;
    bool triggerSourcesStale_ = true;
    // The active triggers in creation order, placed for the current substep.
    std::vector<PlacedTrigger> triggers_;
    bool anyMovingTrigger_ = false;
    // Bumped whenever a trigger moves, comes or goes, or pairs are forgotten: a body that has not
    // moved since it was checked at the same number has nothing new to report.
    unsigned triggerEpoch_ = 1;
    // The lists below are few entries long and keep their storage from step to step.
    std::vector<TriggerPair> inside_;
    std::vector<ObjectPair> touching_;
    std::vector<ObjectPair> touchingNow_;
    std::vector<Vec3> centres_;
    std::vector<Vec3> sweptLo_;
    std::vector<Vec3> sweptHi_;
    // The triggers_ to look at for one body, by index.
    std::vector<size_t> visit_;
    // Trigger colliders attached, active or not: the most a body's sweep can look at.
    size_t triggerColliders_ = 0;
    static constexpr size_t kReservedEvents = 64;
    std::vector<Event> events_;
    std::vector<Event> delivering_;
    std::vector<SceneObjectPair> collided_;
};

}  // namespace engine
