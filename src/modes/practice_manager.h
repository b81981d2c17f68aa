#pragma once
// The practice nets: no score and no end. Each ball the pitcher releases, and each ball the
// test launcher throws, is put back a few seconds later for the next one.
#include "platform/animation.h"
#include "platform/physics.h"
#include "platform/scene.h"

class PracticeManager : public engine::Behaviour {
public:
    PracticeManager();
    void Start() override;
    void Update() override;

    // The pitcher's release, bound to its throw's release event.
    void OnRelease();
    // The pitcher's ball back in the hand and the pitcher back at the start of the run-up.
    void NextBall();
    // The machine was fired (Space or its control): its ball comes back like the pitcher's.
    void MachineLaunched();
    // The launcher's ball back where it hangs.
    void ResetMachine();

    // The pitcher's ball, waiting in its hand.
    engine::Rigidbody* ball = nullptr;
    engine::Animator* pitcher = nullptr;
    // The test launcher's ball, hanging by the launcher until Space throws it.
    engine::Rigidbody* machineBall = nullptr;
    float secondsPerBall = 3.0f;

    int releases = 0;
    int machineLaunches = 0;

private:
    engine::SceneObject* ballParent = nullptr;
    engine::Vec3 ballLocalPosition{0.0f};
    engine::SceneObject* machineParent = nullptr;
    engine::Vec3 machineLocalPosition{0.0f};
};
