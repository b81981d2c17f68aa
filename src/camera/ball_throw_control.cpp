#include "camera/ball_throw_control.h"

#include "camera/camera_controller.h"
#include "camera/parabola_controller.h"
#include "platform/input.h"

using namespace engine;

void BallThrowControl::Update() {
    if (input().GetKeyDown(Key::R)) scenes().LoadScene(0);
}

void BallThrowControl::ThrowBall() { Example(); }

void BallThrowControl::Example() {
    WaitThen(kWait, [this] {
        // Enabled for the first time, the follower starts and (with Autostart) flies the path.
        parabolaController->SetEnabled(true);
        cameraController->ChangeTarget();
        cameraController->ChangeValues();
    });
}
