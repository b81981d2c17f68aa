#include "camera/camera_controller.h"

#include "platform/time.h"

using namespace engine;

void CameraController::Start() {
    initalCamX = camX;
    initalCamY = camY;
    initalCamZ = camZ;
    initalIsFollow = isFollow;
    initalLookaAtBall = lookAtBall;
    initalTemp = temp;
}

void CameraController::Update() {
    SceneObject& self = object();
    if (isFollow && target) self.SetPosition(target->position() + Vec3(camX, camY, camZ));
    if (temp && target) {
        Vec3 direction = target->position() - self.position();
        direction.y = 0.0f;
        // Straight above or below there is no horizontal heading to turn to: keep the current one.
        if (direction != Vec3(0.0f)) {
            // The step grows with the time since the application started, not with the frame.
            const float maxDegrees = time().time() * speed;
            self.SetRotation(RotateTowards(self.rotation(), LookRotation(direction), maxDegrees));
        }
    }
    if (lookAtBall && targetBall) self.LookAt(targetBall->position());
}

void CameraController::ChangeTarget() {
    temp = true;
    target = targetBall;
}

void CameraController::ChangeValues() { camY += -8.0f; }

void CameraController::CameraStop() {
    isFollow = false;
    lookAtBall = true;
}

void CameraController::InitialCamera() {
    camX = initalCamX;
    camY = initalCamY;
    camZ = initalCamZ;
    isFollow = initalIsFollow;
    lookAtBall = initalLookaAtBall;
    temp = initalTemp;
}
