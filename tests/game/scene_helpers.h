#pragma once
// Small builders for the one-off scenes of behaviour tests.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/backends/headless/headless_app.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "test_support.h"

namespace scene_helpers {

// A headless app on a temporary data directory.
struct TinyApp {
    explicit TinyApp(double frameTime = 1.0 / 60.0, std::uint64_t seed = 1)
        : app(testing_support::QuietConfig(dir.path(), seed), frameTime) {}
    testing_support::TempDir dir;
    engine::HeadlessApp app;
};

// Registers `build` as the scene "Tiny" and loads it.
inline void LoadTiny(engine::HeadlessApp& app, std::function<void(engine::Scene&)> build) {
    app.RegisterScene("Tiny", std::move(build));
    app.LoadScene("Tiny");
}

// A box-shaped trigger volume.
inline engine::SceneObject* Volume(engine::Scene& scene, const std::string& name, const std::string& tag,
                                   engine::Vec3 position, engine::Vec3 halfExtents) {
    engine::SceneObject* obj = scene.CreateObject(name);
    obj->SetTag(tag);
    obj->SetPosition(position);
    engine::ColliderDef shape;
    shape.halfExtents = halfExtents;
    shape.isTrigger = true;
    obj->AddComponent<engine::Collider>(shape);
    return obj;
}

// A small sphere with a rigid body, floating (no gravity) unless the definition says otherwise.
inline engine::Rigidbody* Sphere(engine::Scene& scene, const std::string& name, const std::string& tag,
                                 engine::Vec3 position, engine::RigidbodyDef body = {1.0f, false, false},
                                 engine::SceneObject* parent = nullptr) {
    engine::SceneObject* obj = scene.CreateObject(name, parent);
    obj->SetTag(tag);
    obj->SetPosition(position);
    engine::ColliderDef shape;
    shape.shape = engine::ShapeType::Sphere;
    shape.radius = 0.2f;
    obj->AddComponent<engine::Collider>(shape);
    body.continuous = true;
    return obj->AddComponent<engine::Rigidbody>(body);
}

}  // namespace scene_helpers
