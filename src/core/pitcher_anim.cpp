#include "core/pitcher_anim.h"

#include "camera/camera_controller.h"
#include "platform/animation.h"
#include "platform/physics.h"
#include "platform/render.h"

using namespace engine;

Pitcher_Anim::Pitcher_Anim() {
    Declare("BallParentChange", &Pitcher_Anim::BallParentChange);
    Declare("ActiveApplyRootMotion", &Pitcher_Anim::ActiveApplyRootMotion);
}

void Pitcher_Anim::BallParentChange() {
    ball->SetParent(nullptr, true);
    // The streak starts here: in the hand it would have drawn the bowling arm's swing.
    if (auto* trail = ball->GetComponent<TrailRenderer>()) {
        trail->Clear();
        trail->emitting = true;
    }
    Rigidbody* rb = ball->GetComponent<Rigidbody>();
    rb->SetKinematic(false);
    // Pushed from the carrier's position, not the ball's.
    rb->AddForce(speedForce * (target->position() - object().position()));
    cameraController->ChangeTarget();
    cameraController->ChangeValues();
}

void Pitcher_Anim::ActiveApplyRootMotion() {
    Animator* anim = object().GetComponent<Animator>();
    anim->SetApplyRootMotion(true);
    anim->SetTrigger("isThrow");
}
