#pragma once
// Drives the batter's animator for the delivery cycle and the ball.
#include "platform/animation.h"
#include "platform/physics.h"
#include "platform/scene.h"

class Batter : public engine::Behaviour {
public:
    // The ball, and where along the approach (z) a hit ball leaves the bat; with no ball the
    // player's swing runs at the speed the animator holds.
    engine::Rigidbody* ball = nullptr;
    float contactZ = 0.0f;
    // Seconds into the swing, at speed 1, of the pose where the bat meets the ball.
    float contactTime = 0.35f;
    // How far the swing may be slowed or hurried to meet the ball.
    float minSwingSpeed = 0.5f;
    float maxSwingSpeed = 5.0f;
    // Presses with more or less time than this before the ball arrives (scaled seconds) are too
    // early or too late to score: their swing keeps its own pace and visibly misses.
    float minLeadTime = 0.06f;
    float maxLeadTime = 0.5f;

    void Start() override;
    // The swing.
    void Hit();
    // The player's swing, paced so that the bat comes through as the ball reaches `contactZ`.
    void HitToMeet();
    // Back to the stance.
    void StopAnim();

private:
    engine::Animator* _anim = nullptr;
};
