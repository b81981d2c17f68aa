#include "flight/return_throw.h"

#include <algorithm>
#include <limits>
#include <string>

#include "camera/camera_controller.h"
#include "camera/look_at_y.h"
#include "core/ball.h"
#include "flight/ball_throw_control.h"
#include "flight/parabola_controller.h"
#include "platform/animation.h"
#include "platform/figure.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/time.h"

using namespace engine;

namespace {

void ShowRenderers(SceneObject& object, bool shown) {
    if (auto* mesh = object.GetComponent<MeshRenderer>()) mesh->SetEnabled(shown);
    if (auto* trail = object.GetComponent<TrailRenderer>()) {
        trail->Clear();
        trail->SetEnabled(shown);
    }
}

float Horizontal(Vec3 a, Vec3 b) { return glm::length(Vec2(b.x - a.x, b.z - a.z)); }

}  // namespace

ReturnThrow::ReturnThrow() = default;

void ReturnThrow::Update() {
    // Time stopped (between deliveries, a replay): the chaser stays as he was drawn.
    if (time().deltaTime() > 0.0f) chaserBody_.Restore();
}

// After the frame's routines and animators, so the match ball is hidden in the very frame the
// thrown one takes its place, and the thrower's hand stands where the clip has put it.
void ReturnThrow::LateUpdate() {
    if (!ball || !throwControl || !throwControl->parabolaController) return;
    if (homes_.empty())
        for (SceneObject* f : fielders) homes_.push_back(f->position());
    const float dt = time().deltaTime();
    if (ball->isHit && !armed_) {
        armed_ = true;
        sinceHit_ = 0.0f;
        chaser_ = nullptr;
        // A hit in the zero zone is out: the stumps are down and nobody runs for the ball.
        waiting_ = ball->point != Point::Zero && !fielders.empty() && keeperGloves;
    } else if (!ball->isHit && armed_) {
        // The next delivery's reset.
        armed_ = false;
        waiting_ = false;
        EndThrow();
        SendHome();
        return;
    }
    if (armed_ && dt > 0.0f) {
        sinceHit_ += dt;
        if (waiting_ && ball->stumpsDown) waiting_ = false;
        if (!chaser_ && waiting_) {
            // Picked once the ball is away from the bat, by where it is going.
            const auto* body = ball->object().GetComponent<Rigidbody>();
            if (body && body->velocity().z > 0.0f) {
                const Vec3 v = body->velocity();
                chaser_ = NearestFielder(ball->object().position() + Vec3(v.x, 0.0f, v.z) * pickAhead);
                if (chaser_) chaserBody_.Bind(*chaser_);
                covered_ = 0.0f;
                stoop_ = 0.0f;
                poseWeight_ = 0.0f;
            }
        }
        if (chaser_) Chase(dt);
        if (!matchBallHidden_ && ropeRadius > 0.0f) {
            const Vec3 at = ball->object().position();
            if (at.y <= groundedHeight && Horizontal(groundCenter, at) > ropeRadius + lostBeyondRope) {
                ShowMatchBall(false);
                matchBallHidden_ = true;
            }
        }
    }
    ParabolaController* follower = throwControl->parabolaController;
    if (!thrower_) return;
    // Picked up, not yet let go: the ball is in his hand.
    if (!follower->enabled()) {
        follower->object().SetPosition(HandOf(*thrower_));
        return;
    }
    if (!released_) {
        released_ = true;
        Release();
        // The others watch the ball that is in the air now.
        for (SceneObject* f : fielders)
            if (f != thrower_) Watch(*f, &follower->object());
        ShowRenderers(follower->object(), true);
        if (auto* trail = follower->object().GetComponent<TrailRenderer>()) trail->emitting = true;
        FitStreak();
    }
    // The follower leaves its ball up to a frame's travel past the last marker: the keeper takes
    // it, and it stays in his gloves.
    if (!follower->Animation) follower->object().SetPosition(keeperGloves->position());
}

void ReturnThrow::Chase(float dt) {
    SceneObject& runner = *chaser_;
    if (!thrower_) {
        const Vec3 at = ball->object().position();
        const auto* body = ball->object().GetComponent<Rigidbody>();
        const Vec3 v = body ? body->velocity() : Vec3(0.0f);
        // Where the ball will be at the pick-up, were it to roll on as it does now; at the
        // pick-up, where it is.
        const float left = std::max(delay - sinceHit_, 0.0f);
        const Vec3 meet = InsideRope(Vec3(at.x, 0.0f, at.z) + Vec3(v.x, 0.0f, v.z) * left);
        Vec3 to = meet - runner.position();
        to.y = 0.0f;
        const float apart = glm::length(to);
        // He stops with the ball at his hand's reach in front of him.
        const float run = std::max(apart - reach, 0.0f);
        const float pace = std::min(left > dt ? run / left : run / dt, runSpeed);
        const float step = std::min(run, pace * dt);
        if (apart > 1e-4f) runner.SetPosition(runner.position() + to / apart * step);
        covered_ += step;
        // Down to the ball over the last moments before he can take it. Pulled up, short of the
        // rope or out of time, he stands and watches it go.
        stoop_ = waiting_ ? std::clamp(1.0f - (left - dt) / stoopTime, 0.0f, 1.0f) : std::max(stoop_ - dt / stoopTime, 0.0f);
        const bool moving = step > 0.05f * runSpeed * dt;
        poseWeight_ = moving || waiting_ ? std::min(poseWeight_ + dt / 0.15f, 1.0f) : std::max(poseWeight_ - dt / 0.3f, 0.0f);
        // Posed before the pick-up, so the ball goes into his hand where it is drawn.
        ApplyChaserPose();
        Vec3 gap = at - runner.position();
        gap.y = 0.0f;
        const bool inReach = glm::length(gap) <= reach + 1.0f && at.y <= groundedHeight;
        if (waiting_ && sinceHit_ >= delay && inReach) {
            waiting_ = false;
            Throw();
        } else if (waiting_ && sinceHit_ > lastStart) {
            // Out of his reach in time: he pulls up.
            waiting_ = false;
        }
    } else {
        // Up out of the stoop into the throw.
        poseWeight_ = std::max(poseWeight_ - dt / 0.18f, 0.0f);
        ApplyChaserPose();
    }
}

void ReturnThrow::ApplyChaserPose() {
    const BodyPose running = RunningPose(6.2831853f * covered_ / strideLength, false);
    chaserBody_.Apply(Blend(running, StoopPose(1.0f), stoop_), poseWeight_);
}

SceneObject* ReturnThrow::thrownBall() const {
    return throwControl && throwControl->parabolaController ? &throwControl->parabolaController->object() : nullptr;
}

Vec3 ReturnThrow::InsideRope(Vec3 at) const {
    if (ropeRadius <= 0.0f) return at;
    const Vec2 out(at.x - groundCenter.x, at.z - groundCenter.z);
    const float limit = ropeRadius - ropeMargin, d = glm::length(out);
    if (d <= limit) return at;
    const Vec2 held = out * (limit / d);
    return {groundCenter.x + held.x, at.y, groundCenter.z + held.y};
}

void ReturnThrow::SendHome() {
    chaserBody_.Restore();
    chaser_ = nullptr;
    for (size_t i = 0; i < fielders.size() && i < homes_.size(); ++i) fielders[i]->SetPosition(homes_[i]);
}

SceneObject* ReturnThrow::NearestFielder(Vec3 at) const {
    SceneObject* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (SceneObject* f : fielders) {
        const float d = Horizontal(f->position(), at);
        if (d < best) {
            best = d;
            nearest = f;
        }
    }
    return nearest;
}

Vec3 ReturnThrow::HandOf(const SceneObject& fielder) {
    // Made once: the path is too long for a string's own buffer.
    static const std::string kHandPath = HumanoidFigure::kRightHand;
    const SceneObject* hand = fielder.Find(kHandPath);
    return hand ? hand->position() : fielder.position() + Vec3(0.0f, 1.0f, 0.0f);
}

void ReturnThrow::PlaceArc(Vec3 release) {
    const Vec3 gloves = keeperGloves->position();
    const float span = glm::length(gloves - release);
    const Vec3 top = (release + gloves) * 0.5f + Vec3(0.0f, arcRise * span + 1.0f, 0.0f);
    markers[0]->SetPosition(release);
    markers[1]->SetPosition(top);
    markers[2]->SetPosition(gloves);
    // Every return takes the same time, however far it comes from.
    throwControl->parabolaController->Speed =
        (glm::length(top - release) + glm::length(gloves - top)) / flightTime;
}

void ReturnThrow::Watch(SceneObject& fielder, SceneObject* target) {
    if (auto* look = fielder.GetComponent<LookAtY>()) look->target = target;
}

void ReturnThrow::Throw() {
    thrower_ = chaser_;
    released_ = false;
    // He turns to the keeper to throw; the clip throws along his facing.
    Watch(*thrower_, keeperGloves);
    // His throwing action lets the ball go as the camera change comes.
    if (auto* action = thrower_->GetComponent<Animator>()) action->SetTrigger("isThrow");
    // Until the release, the arc starts from the hand as it is now.
    const Vec3 release = HandOf(*thrower_);
    PlaceArc(release);
    const Vec3 gloves = keeperGloves->position();

    ParabolaController* follower = throwControl->parabolaController;
    follower->object().SetPosition(release);
    // Held until the control enables it: a follower that flew before restarts from the first
    // marker; one that never ran starts when first enabled.
    follower->SetEnabled(false);
    follower->FollowParabola();
    // The balls change places as he picks it up: the player never sees two balls, and the one
    // in his hand draws no streak until it flies.
    ShowMatchBall(false);
    matchBallHidden_ = true;
    if (auto* mesh = follower->object().GetComponent<MeshRenderer>()) mesh->SetEnabled(true);
    if (auto* trail = follower->object().GetComponent<TrailRenderer>()) {
        trail->Clear();
        trail->emitting = false;
    }
    for (SceneObject* f : fielders)
        if (f != thrower_) Watch(*f, &follower->object());

    if (throwCamera) {
        Vec3 along = gloves - release;
        along.y = 0.0f;
        const Vec3 back = glm::length(along) > 0.0f ? -glm::normalize(along) : Vec3(0.0f, 0.0f, 1.0f);
        // The camera change drops the offset by 8: it then stands `viewUp` above the ball.
        const Vec3 offset = back * viewBack + Vec3(0.0f, viewUp + 8.0f, 0.0f);
        throwCamera->camX = offset.x;
        throwCamera->camY = offset.y;
        throwCamera->camZ = offset.z;
    }
    throwControl->ThrowBall();
}

void ReturnThrow::Release() {
    const Vec3 release = HandOf(*thrower_);
    PlaceArc(release);
    ParabolaController* follower = throwControl->parabolaController;
    // A follower that never flew builds its arc from these markers as it starts.
    follower->FollowParabola();
    follower->object().SetPosition(release);
    // The hand-over to the throw's view may already have placed the camera in this frame, on the
    // ball where it was before the release: placed again on the ball where it now is.
    if (throwCamera && throwCamera->enabled()) throwCamera->Update();
}

void ReturnThrow::FitStreak() {
    auto* trail = throwControl->parabolaController->object().GetComponent<TrailRenderer>();
    if (!trail) return;
    // The trail as the scene made it is the longest it gets: it has room for no longer a one.
    if (builtTrailLifetime_ < 0.0f) builtTrailLifetime_ = trail->lifetime;
    const float speed = throwControl->parabolaController->Speed;
    trail->lifetime = speed > 0.0f ? std::min(builtTrailLifetime_, streakLength / speed) : builtTrailLifetime_;
}

void ReturnThrow::EndThrow() {
    for (SceneObject* f : fielders) Watch(*f, &ball->object());
    if (matchBallHidden_) ShowMatchBall(true);
    matchBallHidden_ = false;
    if (!thrower_) return;
    thrower_ = nullptr;
    released_ = false;
    ParabolaController* follower = throwControl->parabolaController;
    follower->StopFollow();
    follower->SetEnabled(false);
    ShowRenderers(follower->object(), false);
}

void ReturnThrow::ShowMatchBall(bool shown) {
    SceneObject& matchBall = ball->object();
    if (auto* mesh = matchBall.GetComponent<MeshRenderer>()) mesh->SetEnabled(shown);
    // Its trail keeps its points (the reset clears them); only the drawing stops.
    if (auto* trail = matchBall.GetComponent<TrailRenderer>()) trail->SetEnabled(shown);
}
