#include "core/batter.h"

#include <algorithm>
#include <cmath>

#include "core/ball.h"
#include "platform/time.h"

using namespace engine;

namespace {

// A bound on the steps looked ahead for the ball's arrival: far more than a delivery's approach.
constexpr int kMaxStepsAhead = 200;

bool Swinging(const Animator& anim) { return anim.currentState().rfind("Swing", 0) == 0; }

}  // namespace

void Batter::Start() {
    _anim = object().GetComponent<Animator>();
    if (ball) record_ = ball->object().GetComponent<Ball>();
}

void Batter::Hit() { _anim->SetTrigger("Hit"); }

bool Batter::CanMeet() const { return ball && record_ && !record_->departure && !record_->stumpsDown; }

void Batter::HitToMeet(bool scores) {
    // Only the look changes: the zone already decided the runs.
    meeting_ = scores && CanMeet();
    met_ = false;
    if (!meeting_) _anim->SetFloat("Speed", 1.0f);
    Hit();
}

void Batter::MeetWithOwnSwing() {
    meeting_ = CanMeet() && Swinging(*_anim) && swingSeconds() < contactTime;
    met_ = false;
}

void Batter::StopAnim() { _anim->SetTrigger("Init"); }

float Batter::swingSeconds() const {
    return _anim && Swinging(*_anim) ? _anim->normalizedTime() * swingLength : 0.0f;
}

std::optional<Batter::Arrival> Batter::PredictedArrival() const {
    Vec3 p = ball->object().position();
    Vec3 v = ball->velocity();
    if (v.z >= -1e-3f) return std::nullopt;
    // Physics moves the ball one fixed step at a time, its speed first, and the volume sees it
    // at the end of a step.
    const float step = Time::kFixedStep;
    const Vec3 gravity = physics().gravity();
    for (int steps = 1; steps <= kMaxStepsAhead; ++steps) {
        v += gravity * step;
        p += v * step;
        if (p.z <= contactZ) return Arrival{time().fixedTime() + static_cast<double>(step) * steps, p};
    }
    return std::nullopt;
}

std::optional<Vec3> Batter::ContactPoint() const {
    if (!ball || !record_) return std::nullopt;
    if (record_->departure) return record_->departure;
    if (std::optional<Arrival> arrival = PredictedArrival()) return arrival->at;
    return std::nullopt;
}

void Batter::Update() {
    if (!meeting_) return;
    const float dt = time().deltaTime();
    if (dt <= 0.0f) return;
    if (met_) {
        // Past the ball: the follow-through plays out at a stroke's pace, and the stroke ends
        // with the swing.
        if (!Swinging(*_anim)) {
            meeting_ = false;
            return;
        }
        _anim->SetFloat("Speed", std::clamp(approachSpeed_, minFollowSpeed, maxFollowSpeed));
        return;
    }
    const float at = swingSeconds();
    if (record_->departure) {
        // The ball left during this frame's physics: this frame's pose is the contact.
        _anim->SetFloat("Speed", std::max((contactTime - at) / dt, 0.0f));
        met_ = true;
        return;
    }
    if (record_->stumpsDown) {
        meeting_ = false;
        return;
    }
    const std::optional<Arrival> arrival = PredictedArrival();
    if (!arrival) return;
    // Paced to reach the contact pose at the end of the frame whose physics will see the ball
    // arrive, frames taken as long as this one; the frame that sees it leave settles it exactly.
    const double now = time().timeAsDouble();
    const double framesAfterThis = std::max(std::ceil((arrival->moment - now) / dt - 1e-6), 0.0);
    const double left = (framesAfterThis + 1.0) * dt;
    approachSpeed_ = std::max(static_cast<float>((contactTime - at) / left), 0.0f);
    _anim->SetFloat("Speed", approachSpeed_);
}
