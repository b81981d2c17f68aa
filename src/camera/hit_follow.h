#pragma once
// Hands the match camera from its fixed delivery offset to a smoothed chase of the ball once the
// ball is hit, holds the chase inside the boundary rope, cuts to the crowd a six drops into (the
// ball still in the picture), gives
// the camera to the return throw when
// that throw's camera change comes, and brings the delivery view back when the next delivery
// resets the ball. An out is left to the delivery view, and the picture behind the scoreboard
// between deliveries is the opening view of the ground.
#include <vector>

#include "platform/scene.h"

class Ball;
class CameraController;
class CameraFollow;
class ReturnThrow;

class HitFollow : public engine::Behaviour {
public:
    // It moves and switches only the camera's behaviours, which nothing in play reads.
    static constexpr bool kDrawnOnly = true;
    void LateUpdate() override;

    Ball* ball = nullptr;
    CameraController* controller = nullptr;
    // Disabled until a hit; it glides the camera after the ball.
    CameraFollow* follow = nullptr;
    // The boundary: the chase camera never leaves this circle (less `ropeMargin`), and stops
    // once the ball is over it. A radius of 0 puts no bound on the chase.
    engine::Vec3 groundCenter{0.0f};
    float ropeRadius = 0.0f;
    float ropeMargin = 4.0f;
    // A ball still this high as it crosses the rope is a six (a struck six cuts as soon as the
    // chase reaches the rope): the picture cuts to the stand it drops into, seen near level from
    // `crowdViewInside` short of the rope at `crowdViewHeight`, turned toward the ball as it comes
    // down into the crowd (until it is as low as `sixLandedHeight`, then holding that spot),
    // instead of staring after it from the height the chase climbed to. No cut without a rope.
    float sixHeight = 3.0f;
    float crowdViewInside = 80.0f;
    float crowdViewHeight = 6.0f;
    // Degrees the crowd view may look up after the ball.
    float crowdViewMaxPitch = 10.0f;
    float sixLandedHeight = 0.5f;
    // A run is chased from beyond the ball, looking over it at the fielder nearest to it and the
    // rope and stands behind him: `chaseBack` short of the ball on that line, `chaseUp` above
    // the ground, aimed `chaseAimToward` of the way from the ball to the fielder and `chaseAimUp`
    // above the ground. A six, or a ground with no fielders, keeps the follow's own offset.
    std::vector<engine::SceneObject*> fielders;
    float chaseBack = 26.0f;
    float chaseUp = 8.0f;
    float chaseAimToward = 0.3f;
    float chaseAimUp = 3.0f;
    // The fielder is the one nearest where the ball will be this many seconds after it leaves
    // the bat.
    float pickAhead = 0.9f;
    // How quickly the aim settles on a new fielder, per second.
    float aimRate = 6.0f;

    // The framing for a ball at `ball` with `fielder` the nearest: the camera's place and the
    // point it looks at.
    struct Framing {
        engine::Vec3 position;
        engine::Vec3 lookAt;
    };
    Framing ChaseFraming(engine::Vec3 ball, engine::Vec3 fielder) const;

    // The return throw's controller, disabled until the throw turns it onto its ball (it then has
    // a followed object); none when the scene has no throw.
    CameraController* throwCamera = nullptr;
    // The return itself: the chase frames the fielder it sends after the ball, and holds still on
    // the ball in his hand from the pick-up until the throw's view takes over.
    const ReturnThrow* returnThrow = nullptr;

    // Between deliveries and once the match is decided the camera rests at the opening view: this
    // far from `restAnchor`, looking at it, whatever the delivery left it watching. None: it stays.
    engine::SceneObject* restAnchor = nullptr;
    engine::Vec3 restOffset{0.0f};

    bool chasing() const { return chasing_; }
    bool watchingThrow() const { return watchingThrow_; }
    bool watchingCrowd() const { return watchingCrowd_; }

private:
    void StartChase();
    void HoldInsideRope();
    // Moves the follow's offset to the framing and aims the camera; false with no fielders.
    bool FrameRun();
    engine::SceneObject* NearestFielder(engine::Vec3 ball) const;
    void HoldCrowdView();
    void HoldRestView();
    void ReturnToDelivery();

    bool chasing_ = false;
    bool watchingThrow_ = false;
    bool watchingCrowd_ = false;
    bool sixLanded_ = false;
    engine::Vec3 sixLookAt_{0.0f};
    // Level, unit: from the ground's centre toward where the six crossed the rope.
    engine::Vec3 crowdDirection_{0.0f};
    // The chase's aim from the ball, eased toward the framing's; the follow's offset as the scene
    // set it.
    engine::Vec3 aimFromBall_{0.0f};
    bool aimSet_ = false;
    engine::SceneObject* fielder_ = nullptr;
    engine::Vec3 builtOffset_{0.0f};
    bool builtOffsetKept_ = false;
};
