#include "modes/practice_manager.h"

#include "platform/input.h"
#include "platform/render.h"

using namespace engine;

namespace {

void PutBack(Rigidbody& body, SceneObject* parent, Vec3 localPosition) {
    body.SetVelocity(Vec3(0.0f));
    body.object().SetParent(parent, false);
    body.object().SetLocalPosition(localPosition);
    // No streak from where the ball lay back to where it hangs.
    if (auto* trail = body.object().GetComponent<TrailRenderer>()) trail->Clear();
}

}  // namespace

PracticeManager::PracticeManager() {
    Declare("NextBall", &PracticeManager::NextBall);
    Declare("ResetMachine", &PracticeManager::ResetMachine);
}

void PracticeManager::Start() {
    ballParent = ball->object().parent();
    ballLocalPosition = ball->object().localPosition();
    machineParent = machineBall->object().parent();
    machineLocalPosition = machineBall->object().localPosition();
}

void PracticeManager::Update() {
    // The launcher throws on the same key down; its ball comes back like the pitcher's.
    if (input().GetKeyDown(Key::Space)) MachineLaunched();
}

void PracticeManager::MachineLaunched() {
    ++machineLaunches;
    CancelInvoke("ResetMachine");
    Invoke("ResetMachine", secondsPerBall);
}

void PracticeManager::OnRelease() {
    ++releases;
    CancelInvoke("NextBall");
    Invoke("NextBall", secondsPerBall);
}

void PracticeManager::NextBall() {
    ball->SetKinematic(true);
    PutBack(*ball, ballParent, ballLocalPosition);
    // In the hand, whose swing the trail would draw, until the release lets it go again.
    if (auto* trail = ball->object().GetComponent<TrailRenderer>()) trail->emitting = false;
    pitcher->SetTrigger("Init");
}

void PracticeManager::ResetMachine() {
    PutBack(*machineBall, machineParent, machineLocalPosition);
    // It hangs again until the next launch, as it did before the first.
    machineBall->SetUseGravity(false);
}
