#include "dressing/crease_runner.h"

#include <algorithm>
#include <cmath>

#include "core/ball.h"
#include "platform/animation.h"
#include "platform/physics.h"
#include "platform/time.h"

using namespace engine;

namespace {

// Off from the crease and into the next, a little quicker in the middle of the run.
float Ease(float f) { return 0.5f * f + 0.5f * f * f * (3.0f - 2.0f * f); }

constexpr float kTau = 6.2831853f;
// Seconds to lean into the run, and to come out of it once home.
constexpr float kBlendIn = 0.12f;
constexpr float kBlendOut = 0.2f;
// Of each run's time.
constexpr float kGrounding = 0.1f;

}  // namespace

void CreaseRunner::Start() {
    body_.Bind(object());
    animator_ = object().GetComponent<Animator>();
    homePosition_ = object().position();
    homeRotation_ = object().rotation();
}

bool CreaseRunner::StrokeFinished() const {
    if (strokeState.empty() || !animator_) return true;
    if (animator_->currentState().rfind(strokeState, 0) != 0) return true;
    return animator_->normalizedTime() >= 0.95f;
}

void CreaseRunner::Update() {
    // Time stopped (between deliveries, paused, a replay): the figure stays as it was drawn.
    if (time().deltaTime() > 0.0f) body_.Restore();
}

float CreaseRunner::EndZ(int k) const {
    if (k == 0) return homePosition_.z + (startsAtFarEnd ? -backedUp_ : backedUp_);
    const bool far = (k % 2 == 1) != startsAtFarEnd;
    return far ? farEndZ : nearEndZ;
}

void CreaseRunner::LateUpdate() {
    if (!ball) return;
    const float dt = time().deltaTime();
    if (!ball->isHit) {
        // The ball back in the bowler's hand: the next delivery's reset.
        if (ball->object().parent()) {
            if (armed_ || backedUp_ > 0.0f) GoHome();
        } else if (dt > 0.0f) {
            BackUp(dt);
        }
        return;
    }
    if (dt <= 0.0f) return;
    if (!armed_) {
        armed_ = true;
        sincePress_ = 0.0f;
        startAt_ = -1.0f;
        runsMade_ = 0;
        runs_ = ball->point == Point::One ? 1 : ball->point == Point::Two ? 2 : ball->point == Point::Three ? 3 : 0;
    }
    sincePress_ += dt;
    if (runs_ == 0) return;
    if (startAt_ < 0.0f) {
        // Away once the ball has left the bat toward the field.
        const auto* body = ball->object().GetComponent<Rigidbody>();
        if (!body || body->velocity().z <= 0.0f) return;
        if (!StrokeFinished()) return;
        startAt_ = sincePress_ + leaveAfter;
    }
    Place(sincePress_);
}

void CreaseRunner::Place(float sincePress) {
    if (sincePress < startAt_) return;
    // Every run takes the same share of what is left before the result.
    const float each = std::max(homeBy - startAt_, 0.3f) / static_cast<float>(runs_);
    const float run = std::min((sincePress - startAt_) / each, static_cast<float>(runs_));
    const int k = std::min(static_cast<int>(run), runs_ - 1);
    const float f = run - static_cast<float>(k);
    runsMade_ = static_cast<int>(run);
    const float from = EndZ(k), to = EndZ(k + 1);
    // The end of each run's share is spent at the crease, grounding the bat and turning.
    const float z = from + (to - from) * Ease(std::min(f / (1.0f - kGrounding), 1.0f));
    // Across to his line early in the first run.
    const float across = std::min(run / 0.25f, 1.0f);
    const float x = homePosition_.x + (laneX - homePosition_.x) * across;
    object().SetPosition({x, homePosition_.y, z});
    // Facing the way he runs: round from his stance as he sets off.
    const Quat running = EulerToQuat({0.0f, to > from ? 0.0f : 180.0f, 0.0f});
    object().SetRotation(k == 0 ? Slerp(homeRotation_, running, std::min(run / 0.12f, 1.0f)) : running);

    float covered = std::fabs(z - from);
    for (int j = 0; j < k; ++j) covered += std::fabs(EndZ(j + 1) - EndZ(j));
    const float since = sincePress - startAt_;
    const float sinceHome = sincePress - startAt_ - each * static_cast<float>(runs_);
    weight_ = sinceHome >= 0.0f ? std::max(0.0f, 1.0f - sinceHome / kBlendOut) : std::min(since / kBlendIn, 1.0f);
    body_.Apply(RunningPose(kTau * covered / strideLength, carryingBat), weight_);
}

void CreaseRunner::BackUp(float dt) {
    if (backUpLength <= 0.0f || backedUp_ >= backUpLength) return;
    // A few walking steps toward the other end as the ball is bowled.
    const float before = backedUp_;
    backedUp_ = std::min(backedUp_ + backUpLength * dt / backUpSeconds, backUpLength);
    const float toward = startsAtFarEnd ? -1.0f : 1.0f;
    object().SetPosition(homePosition_ + Vec3(0.0f, 0.0f, toward * backedUp_));
    walked_ += backedUp_ - before;
    const float left = backUpLength - backedUp_;
    body_.Apply(RunningPose(kTau * walked_ / (0.6f * strideLength), carryingBat), 0.45f * std::min(left / 0.5f, 1.0f));
}

void CreaseRunner::GoHome() {
    backedUp_ = 0.0f;
    walked_ = 0.0f;
    armed_ = false;
    runs_ = 0;
    runsMade_ = 0;
    startAt_ = -1.0f;
    body_.Restore();
    if (!returnsHome) return;
    object().SetPosition(homePosition_);
    object().SetRotation(homeRotation_);
}
