#pragma once
// A fielder's return to the keeper after a scoring hit, for the eye only: the fielder nearest
// where the hit ball is going runs to it, stoops and picks it up, and throws; a second ball sits
// in his hand from the pick-up and flies the parabola from his hand to the keeper's gloves, while
// the match ball, whose flight the delivery's result and timing rest on, goes on untouched and
// unseen. A ball he cannot reach before the rope is not thrown back.
#include <array>
#include <vector>

#include "dressing/body_pose.h"
#include "platform/scene.h"

class Ball;
class BallThrowControl;
class CameraController;

class ReturnThrow : public engine::Behaviour {
public:
    // It moves the fielders, their joints and a ball of its own, which nothing in play reads.
    static constexpr bool kDrawnOnly = true;
    ReturnThrow();
    void Update() override;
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

    // Scaled seconds from the press: the pick-up, and the throw with it, comes no sooner than
    // `delay`, once the ball is on the ground in the fielder's reach, and not after `lastStart`,
    // so that the wait for the camera change and the flight are over before the result is
    // reported two seconds after the press. A ball still in the air by then (a six in the
    // stands), or out of his reach (a four over the rope), is not thrown back.
    float delay = 0.9f;
    float lastStart = 1.0f;
    // The fielder who runs is the one nearest where the ball will be this many seconds after it
    // leaves the bat, as the chase camera picks him.
    float pickAhead = 0.9f;
    // The most he covers in a second, the time he takes to stoop to the ball, and how far in
    // front of his feet his hand takes it.
    float runSpeed = 70.0f;
    float stoopTime = 0.2f;
    float reach = 1.5f;
    float strideLength = 12.0f;
    // He never chases past the rope: this far inside it at most. A radius of 0 sets no bound.
    engine::Vec3 groundCenter{0.0f};
    float ropeRadius = 0.0f;
    float ropeMargin = 3.0f;
    // A ball on the ground this far over the rope is lost among the boards: no longer drawn.
    float lostBeyondRope = 12.0f;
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

    // The fielder of the current throw, from the pick-up on; none between throws.
    engine::SceneObject* thrower() const { return thrower_; }
    // The fielder running to the ball of this delivery; none before the ball is away.
    engine::SceneObject* chaser() const { return chaser_; }
    // The ball he picks up and throws.
    engine::SceneObject* thrownBall() const;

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
    engine::SceneObject* NearestFielder(engine::Vec3 at) const;
    // One frame of the run to the ball, the stoop, and the pick-up when it comes.
    void Chase(float dt);
    void ApplyChaserPose();
    // Keeps `at` inside the rope.
    engine::Vec3 InsideRope(engine::Vec3 at) const;
    // The fielders back on their places for the next delivery.
    void SendHome();

    bool armed_ = false;
    // Scaled seconds since the press, while a throw may still start.
    float sinceHit_ = 0.0f;
    bool waiting_ = false;
    bool matchBallHidden_ = false;
    bool released_ = false;
    engine::SceneObject* thrower_ = nullptr;
    engine::SceneObject* chaser_ = nullptr;
    BodyOverlay chaserBody_;
    float covered_ = 0.0f;
    // How far into the stoop he is (0 to 1), and the running pose's share once he has the ball.
    float stoop_ = 0.0f;
    float poseWeight_ = 0.0f;
    std::vector<engine::Vec3> homes_;
    float builtTrailLifetime_ = -1.0f;
};
