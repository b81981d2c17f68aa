#include "camera/hit_follow.h"

#include "camera/camera_controller.h"
#include "camera/camera_follow.h"
#include "core/ball.h"
#include "core/static_manager.h"
#include "flight/return_throw.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/time.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace engine;

// After every frame hook, so the rope bound applies to the position the frame is drawn from.
void HitFollow::LateUpdate() {
    if (!ball || !controller || !follow) return;
    if (restAnchor && (StaticManager::isPaused == kWaitingForTap || StaticManager::isPaused == kMatchOver)) {
        HoldRestView();
        return;
    }
    // An out is watched as an unhit ball is, by the delivery view: no chase into the keeper.
    if (ball->isHit && !chasing_ && ball->point != Point::Zero) {
        StartChase();
    } else if (!ball->isHit && chasing_) {
        ReturnToDelivery();
        return;
    }
    if (!chasing_) return;
    if (throwCamera && !watchingThrow_ && throwCamera->target) {
        // The throw has switched its controller onto the thrown ball: that view takes over.
        watchingThrow_ = true;
        follow->SetEnabled(false);
        controller->SetEnabled(false);
        throwCamera->SetEnabled(true);
        // Placed now, not at the next frame's step: this frame shows the thrown ball, not the
        // chase's picture of the match ball that has just been hidden.
        throwCamera->Update();
    }
    if (watchingThrow_) return;
    if (returnThrow && returnThrow->thrower()) {
        // Picked up: the match ball rolls on unseen, the chase waits on the one in his hand.
        follow->SetEnabled(false);
        object().LookAt(returnThrow->thrownBall()->position());
        return;
    }
    if (watchingCrowd_) {
        HoldCrowdView();
        return;
    }
    const bool framed = FrameRun();
    HoldInsideRope();
    // Aimed from where the rope let the camera stand; a four is watched on over the rope, the
    // fielder who chased it in the picture, until it is lost among the boards.
    const auto* drawn = ball->object().GetComponent<MeshRenderer>();
    if (framed && !watchingCrowd_ && (follow->enabled() || !drawn || drawn->enabled()))
        object().LookAt(ball->object().position() + aimFromBall_);
}

HitFollow::Framing HitFollow::ChaseFraming(Vec3 ball, Vec3 fielder) const {
    Vec3 toward(fielder.x - ball.x, 0.0f, fielder.z - ball.z);
    const float reach = glm::length(toward);
    // A fielder standing on the ball: look on from the batter's end.
    const Vec3 dir = reach > 1e-3f ? toward / reach : Vec3(0.0f, 0.0f, 1.0f);
    const Vec3 ground(ball.x, 0.0f, ball.z);
    Framing f;
    f.position = ground - dir * chaseBack + Vec3(0.0f, chaseUp, 0.0f);
    f.lookAt = ground + dir * (reach * chaseAimToward) + Vec3(0.0f, chaseAimUp, 0.0f);
    return f;
}

SceneObject* HitFollow::NearestFielder(Vec3 ball) const {
    SceneObject* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (SceneObject* f : fielders) {
        const Vec3 p = f->position();
        const float d = glm::length(Vec2(p.x - ball.x, p.z - ball.z));
        if (d < best) {
            best = d;
            nearest = f;
        }
    }
    return nearest;
}

bool HitFollow::FrameRun() {
    // A six climbs out of any view aimed along the ground: it is watched from the chase's offset.
    if (ball->point == Point::Six) return false;
    const Vec3 at = ball->object().position();
    // The frame in which the ball leaves the bat shows the stroke; the chase turns away from it
    // only in the next.
    const std::optional<double> left = ball->timing.stumpsAt();
    if (ball->departure && left && *left > time().timeAsDouble() - time().deltaTime()) return false;
    // The fielder the return sends after the ball, once it has.
    if (returnThrow && returnThrow->chaser()) fielder_ = returnThrow->chaser();
    if (!fielder_) {
        // Chosen once the ball is off the bat, by where it will be when a fielder could have it,
        // so the view does not swing round from one fielder to another.
        auto* body = ball->object().GetComponent<Rigidbody>();
        if (!body || body->velocity().z <= 0.0f) return false;
        const Vec3 v = body->velocity();
        fielder_ = NearestFielder(at + Vec3(v.x, 0.0f, v.z) * pickAhead);
        if (!fielder_) return false;
    }
    SceneObject* fielder = fielder_;
    const Framing f = ChaseFraming(at, fielder->position());
    // The follow glides the camera onto the framing's place; a high ball is framed from its
    // place on the ground, so the camera does not climb after it.
    follow->offSet = f.position - at;
    // Eased as an offset from the ball, so a quick ball never runs out of the aim.
    if (!aimSet_) {
        aimFromBall_ = f.lookAt - at;
        aimSet_ = true;
    } else {
        const float k = 1.0f - std::exp(-aimRate * time().deltaTime());
        aimFromBall_ += (f.lookAt - at - aimFromBall_) * k;
    }
    return true;
}

void HitFollow::StartChase() {
    chasing_ = true;
    if (!builtOffsetKept_) {
        builtOffset_ = follow->offSet;
        builtOffsetKept_ = true;
    }
    follow->offSet = builtOffset_;
    aimSet_ = false;
    fielder_ = nullptr;
    // Without a followed object the controller leaves the position alone (it still watches the
    // ball), or it would snap the camera back to its offset every frame.
    controller->target = nullptr;
    follow->target = &ball->object();
    follow->SetEnabled(true);
}

void HitFollow::HoldInsideRope() {
    if (ropeRadius <= 0.0f) return;
    auto fromCenter = [this](Vec3 p) { return Vec2(p.x - groundCenter.x, p.z - groundCenter.z); };
    // A ball over the rope is watched from where the chase got to, not followed into the stands.
    const Vec3 ballAt = ball->object().position();
    const Vec2 ballOut = fromCenter(ballAt);
    SceneObject& camera = object();
    const Vec3 at = camera.position();
    const Vec2 out = fromCenter(at);
    const float limit = ropeRadius - ropeMargin;
    const float distance = glm::length(out);
    const bool over = glm::length(ballOut) > ropeRadius;
    // A struck six cuts to the crowd as soon as the ball or the chase comes up to the rope: the
    // chase held there would stare up past the ball into the raked stands from a few paces.
    const bool sixAtRope = ball->point == Point::Six && (glm::length(ballOut) > limit || distance > limit) &&
                           glm::length(ballOut) > 1e-3f;
    if (over) follow->SetEnabled(false);
    if ((over || sixAtRope) && ballAt.y > sixHeight) {
        follow->SetEnabled(false);
        watchingCrowd_ = true;
        sixLanded_ = false;
        const Vec2 d = glm::normalize(ballOut);
        crowdDirection_ = Vec3(d.x, 0.0f, d.y);
        HoldCrowdView();
        return;
    }
    if (distance > limit) {
        const Vec2 held = out * (limit / distance);
        camera.SetPosition(Vec3(groundCenter.x + held.x, at.y, groundCenter.z + held.y));
    }
}

void HitFollow::HoldCrowdView() {
    const Vec3 ground(groundCenter.x, 0.0f, groundCenter.z);
    object().SetPosition(ground + crowdDirection_ * (ropeRadius - crowdViewInside) + Vec3(0.0f, crowdViewHeight, 0.0f));
    // The ball stays in the picture until it comes down in the crowd; the stand it fell into
    // is held after that.
    const Vec3 ballAt = ball->object().position();
    if (!sixLanded_ && ballAt.y <= sixLandedHeight) sixLanded_ = true;
    if (!sixLanded_) sixLookAt_ = ballAt;
    // Near level, turned toward the ball: the stand stands upright across the picture, its
    // crowd reading as people, and the ball drops into the picture on its way down.
    const Vec3 eye = object().position();
    const float across = glm::length(Vec2(sixLookAt_.x - eye.x, sixLookAt_.z - eye.z));
    const float highest = eye.y + across * std::tan(glm::radians(crowdViewMaxPitch));
    object().LookAt(Vec3(sixLookAt_.x, std::min(sixLookAt_.y, highest), sixLookAt_.z));
}

void HitFollow::HoldRestView() {
    object().SetPosition(restAnchor->position() + restOffset);
    object().LookAt(restAnchor->position());
}

void HitFollow::ReturnToDelivery() {
    // The delivery reset put the controller's offsets and flags back, not what it follows.
    chasing_ = false;
    watchingCrowd_ = false;
    controller->target = &ball->object();
    controller->SetEnabled(true);
    follow->SetEnabled(false);
    if (watchingThrow_) {
        watchingThrow_ = false;
        // Off, and following nothing until the next throw's camera change.
        throwCamera->target = nullptr;
        throwCamera->SetEnabled(false);
    }
}
