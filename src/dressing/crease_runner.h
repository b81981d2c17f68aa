#pragma once
// One of the two batters running between the wickets for a hit worth 1, 2 or 3: a length each
// run, away as the ball leaves the bat, making his ground at the end of the last run as the
// result comes in. Drawn only: it moves the figure and its joints, which nothing in play reads.
#include <string>

#include "dressing/body_pose.h"
#include "platform/scene.h"

class Ball;
namespace engine {
class Animator;
}

class CreaseRunner : public engine::Behaviour {
public:
    static constexpr bool kDrawnOnly = true;

    const Ball* ball = nullptr;
    // Where along z a run ends at each end: just over the popping crease, bat grounded.
    float nearEndZ = 2.5f;
    float farEndZ = 73.5f;
    // The line along the pitch he runs on, clear of the other batter's.
    float laneX = -2.4f;
    // The striker starts at the batter's end, the non-striker at the bowler's.
    bool startsAtFarEnd = false;
    // Scaled seconds from the press by which the last run is made; the result is reported two
    // seconds after the press.
    float homeBy = 1.85f;
    // Scaled seconds after the ball has gone before he sets off; the striker also sees his
    // stroke through first: while his animator plays a state whose name starts with
    // `strokeState` (none when empty), he waits for its finish.
    float leaveAfter = 0.0f;
    std::string strokeState;
    // Units covered per stride (two steps).
    float strideLength = 11.0f;
    bool carryingBat = true;
    // The non-striker backs up this far out of his crease as the ball is bowled, over this long
    // (scaled seconds); his first run starts from there.
    float backUpLength = 0.0f;
    float backUpSeconds = 0.8f;
    // Whether he goes back to his place himself as the next delivery starts; the delivery's
    // reset puts the striker back.
    bool returnsHome = false;

    void Start() override;
    void Update() override;
    void LateUpdate() override;

    // Runs completed in this delivery so far.
    int runsMade() const { return runsMade_; }
    bool running() const { return runs_ > 0 && startAt_ >= 0.0f && runsMade_ < runs_; }

private:
    // Where run k of this delivery ends (k = 0 is where he stood).
    float EndZ(int k) const;
    void Place(float sincePress);
    void BackUp(float dt);
    void GoHome();

    bool StrokeFinished() const;

    BodyOverlay body_;
    engine::Animator* animator_ = nullptr;
    engine::Vec3 homePosition_{0.0f};
    engine::Quat homeRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    bool armed_ = false;
    float sincePress_ = 0.0f;
    // Scaled seconds from the press at which he sets off, or below 0 until the ball is away.
    float startAt_ = -1.0f;
    int runs_ = 0;
    int runsMade_ = 0;
    float weight_ = 0.0f;
    // How far he has backed up in this delivery, and the distance walked doing it.
    float backedUp_ = 0.0f;
    float walked_ = 0.0f;
};
