/*
 * Clears only the ball-watching flag, for objects tagged "ball"; cameraController must be set.
 */
#include "camera/out_trigger.h"

#include "camera/camera_controller.h"

using namespace engine;

void OutTrigger::OnTriggerExit(SceneObject& other) {
    if (other.tag() == "ball") cameraController->lookAtBall = false;
}
