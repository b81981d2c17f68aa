/*
 * Raises the ball's drag on entry and lowers it through a delayed call.
 */
#include "core/lbw_stopper.h"

#include "platform/prefs.h"

using namespace engine;

LBWStopper::LBWStopper() { Declare("InvoDrager", &LBWStopper::InvoDrager); }

void LBWStopper::OnTriggerEnter(SceneObject& other) {
    if (prefs().GetString("isLBW") != "LBW" || !other.CompareTag("ball")) return;
    // Kept because the delayed call receives no object.
    myRb = other.GetComponent<Rigidbody>();
    myRb->SetDrag(kBrakeDrag);
    Invoke("InvoDrager", 1.0f);
}

void LBWStopper::InvoDrager() { myRb->SetDrag(kReleasedDrag); }
