#pragma once
// A fielder's return to the keeper after a scoring hit, for the eye only: a second ball flies the
// parabola from the fielder nearest the hit ball to the keeper's gloves, while the match ball,
// whose flight the delivery's result and timing rest on, goes on untouched and unseen.
#include <array>
#include <vector>

#include "platform/scene.h"

class Ball;
class BallThrowControl;
class CameraController;

class ReturnThrow : public engine::Behaviour {
public:
    ReturnThrow();
    void LateUpdate() override;

    Ball* ball = nullptr;
    // Starts the flight; its follower carries the thrown ball through `markers`.
    BallThrowControl* throwControl = nullptr;
    // The throw's arc, in the follower's name order: release, top, gloves.
    std::array<engine::SceneObject*, 3> markers{};
    // Each fielder's LookAtY, when he has one, is pointed here: at the match ball, the thrower
    // at the keeper's gloves during his throw, the others at the thrown ball in flight.
    std::vector<engine::SceneObject*> fielders;
    engine::SceneObject* keeperGloves = nullptr;
    // The controller the throw turns onto its ball; given an offset behind and above the throw.
    CameraController* throwCamera = nullptr;

    // Scaled seconds from the press: the throw starts no sooner than `delay`, once the ball is on
    // the ground where a fielder could have it, and not after `lastStart`, so that the wait for
    // the camera change and the flight are over before the result is reported two seconds after
    // the press. A ball still in the air by then (a six in the stands) is not thrown back.
    float delay = 0.9f;
    float lastStart = 1.0f;
    float flightTime = 0.7f;
    // The ball counts as on the ground at or below this height.
    float groundedHeight = 1.0f;
    // The arc's top stands this much above the chord's middle per unit of throw length.
    float arcRise = 0.12f;
    // The throw's view once its camera change comes: this far back along the throw, this high.
    float viewBack = 20.0f;
    float viewUp = 10.0f;
    // The thrown ball's streak stays about this long behind it, however fast the throw: a whole
    // lifetime of a quick return would draw half the throw's arc at once.
    float streakLength = 5.0f;

    // The fielder of the current throw; none between throws.
    engine::SceneObject* thrower() const { return thrower_; }

private:
    static void Watch(engine::SceneObject& fielder, engine::SceneObject* target);
    void Throw();
    // At the flight's start: the arc leaves from where the fielder's throwing hand is now.
    void Release();
    void PlaceArc(engine::Vec3 release);
    static engine::Vec3 HandOf(const engine::SceneObject& fielder);
    // Sizes the thrown ball's trail to the speed of this throw.
    void FitStreak();
    void EndThrow();
    void ShowMatchBall(bool shown);
    engine::SceneObject* NearestFielder() const;

    bool armed_ = false;
    // Scaled seconds since the press, while a throw may still start.
    float sinceHit_ = 0.0f;
    bool waiting_ = false;
    bool matchBallHidden_ = false;
    engine::SceneObject* thrower_ = nullptr;
    float builtTrailLifetime_ = -1.0f;
};
