#pragma once
// A test launcher on the Space key, with a drawn preview of the flight path.
#include "flight/launch_data.h"
#include "platform/physics.h"
#include "platform/scene.h"

class BallLauncher2 : public engine::Behaviour {
public:
    void Start() override;
    void Update() override;

    void Launch();
    LaunchData CalculateLaunchData() const;
    // Draws the solved arc as 30 green segments for this frame.
    void DrawPath();

    engine::Rigidbody* ball = nullptr;
    engine::SceneObject* target = nullptr;
    float h = 25.0f;
    float gravity = -18.0f;
    bool debugPath = false;

    static constexpr int kPathResolution = 30;
};
