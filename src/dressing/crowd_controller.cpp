/*
 * Toggles two optional objects on a repeating timer.
 */
#include "dressing/crowd_controller.h"

using namespace engine;

CrowdController::CrowdController() { Declare("Changer", &CrowdController::Changer); }

void CrowdController::Start() { InvokeRepeating("Changer", 0.3f, 0.5f); }

// flag is true while obj1 is showing; it starts false, so the first call shows obj1.
void CrowdController::Changer() {
    if (flag) {
        if (obj1) obj1->SetActive(false);
        if (obj2) obj2->SetActive(true);
        flag = false;
    } else {
        if (obj1) obj1->SetActive(true);
        if (obj2) obj2->SetActive(false);
        flag = true;
    }
}
