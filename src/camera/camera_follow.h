#pragma once
// Glides its object toward a target plus an offset, critically damped, once per physics step.
#include "platform/scene.h"

class CameraFollow : public engine::Behaviour {
public:
    // On the match camera only, which nothing in play reads.
    static constexpr bool kDrawnOnly = true;
    void FixedUpdate() override;

    engine::SceneObject* target = nullptr;
    float timeToReach = 0.3f;
    engine::Vec3 offSet{0.0f};

private:
    engine::Vec3 velocity{0.0f};
};
