#pragma once
// Physics on Bullet. The only place that includes Bullet is this module's .cpp files.
#include <memory>
#include <vector>

#include "platform/context.h"
#include "platform/physics.h"

namespace engine {

class BulletWorld : public PhysicsWorld {
public:
    explicit BulletWorld(Context* context);
    ~BulletWorld() override;

    Vec3 gravity() const override;
    void SetGravity(Vec3 gravity) override;

    void AddCollider(Collider* collider);
    void RemoveCollider(Collider* collider);
    void AddBody(Rigidbody* body);
    void RemoveBody(Rigidbody* body);

    // One physics step of `dt` scaled seconds in internal substeps of 1/200 s. Trigger and
    // collision events gathered during it are delivered after it, through the runtime.
    void Step(float dt);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
