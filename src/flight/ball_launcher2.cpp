/*
 * Holds the ball weightless until launch, then sends it along the arc from SolveLaunch; the
 * preview solves the same arc again from wherever the ball is now.
 */
#include "flight/ball_launcher2.h"

#include "platform/input.h"
#include "platform/render.h"

using namespace engine;

void BallLauncher2::Start() {
    // The ball hangs where it is placed until it is launched.
    ball->SetUseGravity(false);
}

void BallLauncher2::Update() {
    if (input().GetKeyDown(Key::Space)) Launch();
    if (debugPath) DrawPath();
}

void BallLauncher2::Launch() {
    // Detached with its world pose kept, so the throw starts where the ball was held.
    ball->object().SetParent(nullptr, true);
    physics().SetGravity({0.0f, gravity, 0.0f});
    ball->SetUseGravity(true);
    LaunchData data = CalculateLaunchData();
    // With h = 25 and a target 30 higher, the fall time is the root of a negative number, so the
    // ball keeps its velocity.
    if (IsFinite(data.initialVelocity)) ball->SetVelocity(data.initialVelocity);
}

LaunchData BallLauncher2::CalculateLaunchData() const {
    return SolveLaunch(ball->position(), target->position(), h, gravity);
}

void BallLauncher2::DrawPath() {
    const LaunchData data = CalculateLaunchData();
    const Color green{0.0f, 1.0f, 0.0f, 1.0f};
    Vec3 previous = ball->position();
    for (int i = 1; i <= kPathResolution; ++i) {
        // Starts at step 1 because the ball's position is already the first point; step 30 lands
        // on timeToTarget.
        const float t = static_cast<float>(i) / static_cast<float>(kPathResolution) * data.timeToTarget;
        const Vec3 point = ball->position() + data.initialVelocity * t + Vec3(0.0f, gravity, 0.0f) * t * t / 2.0f;
        render().DrawLine(previous, point, green);
        previous = point;
    }
}
