#include "flight/ball_throw_control.h"

#include <optional>

#include "camera/camera_controller.h"
#include "flight/parabola_controller.h"
#include "platform/input.h"

using namespace engine;

void BallThrowControl::Update() {
    if (input().GetKeyDown(Key::R)) scenes().LoadScene(0);
}

void BallThrowControl::ThrowBall() { Example(); }

void BallThrowControl::Example() {
    // A routine of its own rather than WaitThen: this small state fits in the routine's storage,
    // so a throw allocates nothing.
    StartRoutine([this, waited = false]() mutable -> std::optional<float> {
        if (!waited) {
            waited = true;
            return kWait;
        }
        // Enabled for the first time, the follower starts and (with Autostart) flies the path.
        parabolaController->SetEnabled(true);
        cameraController->ChangeTarget();
        cameraController->ChangeValues();
        return std::nullopt;
    });
}
