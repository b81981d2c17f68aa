#include "core/thrower.h"

#include "flight/ball_launcher.h"
#include "platform/animation.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/render.h"

using namespace engine;

Thrower::Thrower() {
    Declare("ThrowInvoke", &Thrower::ThrowInvoke);
    Declare("Throw", &Thrower::Throw);
}

void Thrower::Start() {
    for (SceneObject* spot : targetsParent->children()) targets_Floor.push_back(spot);
    for (SceneObject* point : targetsParent2->children()) targets_Wickets.push_back(point);
    Invoke("ThrowInvoke", 1.0f);
}

void Thrower::Update() {
    if (input().GetKeyDown(Key::R)) scenes().LoadScene(0);
}

void Thrower::ThrowInvoke() { object().GetComponent<Animator>()->SetTrigger("isThrow"); }

void Thrower::Throw() {
    ball->object().SetParent(nullptr, true);
    ball->SetKinematic(false);
    // The streak starts here: in the hand it would have drawn the bowling arm's swing.
    if (auto* trail = ball->object().GetComponent<TrailRenderer>()) {
        trail->Clear();
        trail->emitting = true;
    }
    const int i = random().Range(0, static_cast<int>(targets_Floor.size()));
    object().GetComponent<BallLauncher>()->Launch(targets_Floor[i]);
}

void Thrower::Throw2(Rigidbody* ball) {
    ball->SetVelocity(Vec3(0.0f));
    const int j = random().Range(0, static_cast<int>(targets_Wickets.size()));
    const Vec3 d = targets_Wickets[j]->position() - ball->object().position();
    // The lift is the same for every aim point; only the offset to the point scales.
    ball->AddForce(100.0f * (d + 15.0f * kUp));
}
