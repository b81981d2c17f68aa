#pragma once
// Drives the batter's animator for the delivery cycle and the ball.
#include <optional>

#include "platform/animation.h"
#include "platform/physics.h"
#include "platform/scene.h"

class Ball;

class Batter : public engine::Behaviour {
public:
    // The ball, and where along the approach (z) of its centre a hit ball leaves the bat; with
    // no ball the player's swing runs at the speed the animator holds.
    engine::Rigidbody* ball = nullptr;
    float contactZ = 0.0f;
    // Seconds into the swing, at speed 1, of the pose where the bat meets the ball, and of the
    // whole swing.
    float contactTime = 0.35f;
    float swingLength = 0.7f;
    // The pace of the follow-through after the bat has met the ball, bounded so a hurried jab
    // still finishes in a stroke's time.
    float minFollowSpeed = 0.5f;
    float maxFollowSpeed = 2.0f;

    void Start() override;
    void Update() override;
    // The swing.
    void Hit();
    // The player's swing. For a press that scores, the swing is paced frame by frame so that
    // the bat is at its contact pose in the frame the hit ball leaves; any other press swings
    // at its own pace and visibly misses.
    void HitToMeet(bool scores);
    // A scoring press handled after the batter has swung by himself: that swing, if it has not
    // yet passed the contact, is paced onto the ball instead.
    void MeetWithOwnSwing();
    // Back to the stance.
    void StopAnim();

    // This delivery's stroke is one that meets the ball, from the press to the end of the swing.
    bool meetsBall() const { return meeting_; }
    bool metBall() const { return met_; }
    // Where the swing is, in seconds at speed 1 from its start; 0 before it has begun.
    float swingSeconds() const;
    // Where the hit ball leaves the bat: the ball's own record once it has left, before that
    // its path carried on to the contact plane; none without a ball on its way in.
    std::optional<engine::Vec3> ContactPoint() const;

private:
    // When and where the ball reaches the contact plane: the end of the first physics step that
    // carries it there, in scaled game time, and its place then.
    struct Arrival {
        double moment;
        engine::Vec3 at;
    };
    std::optional<Arrival> PredictedArrival() const;
    // The ball is on its way in, neither hit away nor through the stumps.
    bool CanMeet() const;

    engine::Animator* _anim = nullptr;
    const Ball* record_ = nullptr;
    bool meeting_ = false;
    // The ball has left the bat.
    bool met_ = false;
    float approachSpeed_ = 1.0f;
};
