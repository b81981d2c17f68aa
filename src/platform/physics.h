#pragma once
// Rigid bodies, colliders and trigger volumes, simulated in fixed steps of 0.02 s of scaled time.
// Events: Behaviour::OnTriggerEnter/OnTriggerExit/OnCollisionEnter on both objects of a pair,
// dispatched after the step that produced them, once per pair.
#include <memory>

#include "platform/scene.h"

namespace engine {

enum class ShapeType { Sphere, Box, Capsule, Cylinder };

struct ColliderDef {
    ShapeType shape = ShapeType::Box;
    // Box and cylinder half sizes (a cylinder's axis is local Y, radius halfExtents.x).
    Vec3 halfExtents{0.5f, 0.5f, 0.5f};
    // Sphere and capsule radius; a capsule's axis is local Y, `height` end to end.
    float radius = 0.5f;
    float height = 2.0f;
    // Offset of the shape from its object's origin, in the object's frame.
    Vec3 center{0.0f};
    // A trigger reports enter and leave but never pushes anything.
    bool isTrigger = false;
    float restitution = 0.0f;
    float friction = 0.5f;
};

// The shape of an object. Without a Rigidbody on the same object it is static (or, as a
// trigger, follows its object wherever it is moved).
class Collider : public Component {
public:
    explicit Collider(ColliderDef def = {}) : def_(def) {}
    ~Collider() override;
    const ColliderDef& def() const { return def_; }
    bool isTrigger() const { return def_.isTrigger; }
    // Radius of a sphere around the shape's centre that holds the whole shape.
    float BoundingRadius() const;

protected:
    void OnAttach() override;
    void OnDetach() override;

private:
    ColliderDef def_;
};

struct RigidbodyDef {
    float mass = 1.0f;
    bool isKinematic = false;
    bool useGravity = true;
    // Linear drag per second: each step the velocity is multiplied by 1 / (1 + drag * dt).
    float drag = 0.0f;
    // Continuous collision and swept trigger tests; for small fast bodies like the ball.
    bool continuous = false;
    // A dynamic body that stays within settleDistance (m) of where it was, turned less than
    // settleAngle (radians), for settleTime seconds comes to rest: it sleeps, costing nothing,
    // until something touches or moves it. 0: it sleeps only as Bullet decides (two seconds
    // below 0.8 m/s and 1 rad/s).
    float settleTime = 0.0f;
    float settleDistance = 0.0f;
    float settleAngle = 0.0f;
};

struct BodyState;

// A body moved by the simulation (dynamic) or by its transform (kinematic). Needs a Collider on
// the same object. Setting the object's position teleports the body.
class Rigidbody : public Component {
public:
    explicit Rigidbody(RigidbodyDef def = {});
    ~Rigidbody() override;

    float mass() const;
    void SetMass(float mass);
    bool isKinematic() const;
    void SetKinematic(bool kinematic);
    bool useGravity() const;
    void SetUseGravity(bool useGravity);
    float drag() const;
    void SetDrag(float drag);
    Vec3 velocity() const;
    void SetVelocity(Vec3 velocity);
    Vec3 angularVelocity() const;
    void SetAngularVelocity(Vec3 velocity);
    // A force acting for one physics step: velocity += force * 0.02 / mass, at once.
    void AddForce(Vec3 force);
    // Where the simulation has the body now.
    Vec3 position() const;

    BodyState& state() const { return *state_; }

protected:
    void OnAttach() override;
    void OnDetach() override;

private:
    std::unique_ptr<BodyState> state_;
};

class PhysicsWorld {
public:
    virtual ~PhysicsWorld() = default;
    virtual Vec3 gravity() const = 0;
    // Applies to every dynamic body that uses gravity, now and later.
    virtual void SetGravity(Vec3 gravity) = 0;
};

}  // namespace engine
