/*
 * Clears only the follow flag; the camera's other flags keep acting.
 */
#include "camera/outside_trigger.h"

#include "camera/camera_controller.h"

using namespace engine;

void OutsideTrigger::OnTriggerEnter(SceneObject& other) {
    if (other.tag() == "outsideTrigger") cameraController->isFollow = false;
}
