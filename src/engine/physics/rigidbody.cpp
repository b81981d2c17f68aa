/*
 * Lets game code read and change a rigid body whether or not Bullet is simulating it. Settings and
 * velocities are kept in the shared BodyState; while a dynamic Bullet body exists, velocities are
 * read from it and written to both. Changes to mass, gravity and kinematic mode are also passed on
 * to the world once the body has a world and an owner.
 */
#include <algorithm>

#include "engine/physics/bullet_world_impl.h"
#include "engine/physics/physics_object.h"
#include "platform/physics.h"
#include "platform/time.h"

namespace engine {

Rigidbody::Rigidbody(RigidbodyDef def) : state_(std::make_unique<BodyState>()) { state_->def = def; }

Rigidbody::~Rigidbody() {
    // Goes by the world recorded in the state, so no context is needed this late.
    if (state_->world) state_->world->RemoveBody(this);
}

void Rigidbody::OnAttach() {
    if (auto* world = static_cast<BulletWorld*>(context().physics)) world->AddBody(this);
}

void Rigidbody::OnDetach() {
    if (auto* world = static_cast<BulletWorld*>(context().physics)) world->RemoveBody(this);
}

namespace {
void Apply(BodyState& state) {
    if (state.world && state.owner) state.world->ApplyBodySettings(*state.owner);
}
}  // namespace

float Rigidbody::mass() const { return state_->def.mass; }

void Rigidbody::SetMass(float mass) {
    state_->def.mass = mass;
    Apply(*state_);
}

bool Rigidbody::isKinematic() const { return state_->def.isKinematic; }

void Rigidbody::SetKinematic(bool kinematic) {
    // Repeating the current mode must not reach the reset below, which would wipe a velocity set
    // while kinematic.
    if (state_->def.isKinematic == kinematic) return;
    state_->def.isKinematic = kinematic;
    // A body taken over by its transform stops; one handed back to the simulation starts from
    // whatever velocity was set meanwhile.
    if (kinematic) {
        state_->velocity = Vec3(0.0f);
        state_->angularVelocity = Vec3(0.0f);
    }
    // Comes last, so that the world sees the new mode and the cleared velocities together.
    Apply(*state_);
}

bool Rigidbody::useGravity() const { return state_->def.useGravity; }

void Rigidbody::SetUseGravity(bool useGravity) {
    state_->def.useGravity = useGravity;
    Apply(*state_);
}

float Rigidbody::drag() const { return state_->def.drag; }
void Rigidbody::SetDrag(float drag) { state_->def.drag = drag; }

Vec3 Rigidbody::velocity() const {
    if (btRigidBody* rb = state_->dynamicBody()) return FromBullet(rb->getLinearVelocity());
    return state_->velocity;
}

void Rigidbody::SetVelocity(Vec3 velocity) {
    // Stored even when a live body takes it too, so the value is there to read when no dynamic
    // body exists.
    state_->velocity = velocity;
    if (btRigidBody* rb = state_->dynamicBody()) {
        rb->setLinearVelocity(ToBullet(velocity));
        // Bullet does not move a sleeping body, and setting a velocity does not wake it.
        rb->activate(true);
    }
}

Vec3 Rigidbody::angularVelocity() const {
    if (btRigidBody* rb = state_->dynamicBody()) return FromBullet(rb->getAngularVelocity());
    return state_->angularVelocity;
}

void Rigidbody::SetAngularVelocity(Vec3 velocity) {
    state_->angularVelocity = velocity;
    if (btRigidBody* rb = state_->dynamicBody()) {
        rb->setAngularVelocity(ToBullet(velocity));
        rb->activate(true);
    }
}

void Rigidbody::AddForce(Vec3 force) {
    // Nothing pushes a body that its transform moves.
    if (state_->def.isKinematic) return;
    // The floor keeps a zero or negative mass from dividing by zero or reversing the push.
    float mass = std::max(state_->def.mass, 1e-4f);
    // Acts as a push lasting one fixed step: force 10 on mass 2 adds 5 times the step length.
    // Calls add up, since each starts from the current velocity.
    SetVelocity(velocity() + force * (Time::kFixedStep / mass));
}

Vec3 Rigidbody::position() const {
    // An exact match with syncedPosition means game code has not moved the object since physics
    // last synced it, so Bullet's own position holds.
    const PhysicsObject* po = state_->owner;
    // Until the next step a moved object is where the body will be teleported.
    if (po && po->inWorld && object().position() == po->syncedPosition)
        return FromBullet(po->rb->getWorldTransform().getOrigin());
    return object().position();
}

}  // namespace engine
