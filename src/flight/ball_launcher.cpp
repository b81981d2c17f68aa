#include "flight/ball_launcher.h"

using namespace engine;

void BallLauncher::Launch(SceneObject* newTarget) {
    target = newTarget;
    physics().SetGravity({0.0f, gravity, 0.0f});
    if (!ball) return;
    ball->SetUseGravity(true);
    LaunchData data = CalculateLaunchData();
    // No arc reaches the target: the ball goes on under the new gravity as it was.
    if (IsFinite(data.initialVelocity)) ball->SetVelocity(data.initialVelocity);
}

LaunchData BallLauncher::CalculateLaunchData() const {
    return SolveLaunch(ball->position(), target->position(), h, gravity);
}
