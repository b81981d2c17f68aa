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

// After the frame's routines and animators, so the match ball is hidden in the very frame the
// flight starts, and the thrower's hand stands where the clip has put it for the release.
void ReturnThrow::LateUpdate() {
    if (!ball || !throwControl || !throwControl->parabolaController) return;
    if (ball->isHit && !armed_) {
        armed_ = true;
        sinceHit_ = 0.0f;
        // A hit in the zero zone is out: the stumps are down and nothing comes back.
        waiting_ = ball->point != Point::Zero && !fielders.empty() && keeperGloves;
    } else if (!ball->isHit && armed_) {
        // The next delivery's reset.
        armed_ = false;
        waiting_ = false;
        EndThrow();
    } else if (waiting_) {
        sinceHit_ += time().deltaTime();
        if (ball->stumpsDown || sinceHit_ > lastStart) {
            waiting_ = false;
        } else if (sinceHit_ >= delay && ball->object().position().y <= groundedHeight) {
            waiting_ = false;
            Throw();
        }
    }
    // The balls change places as the thrown one starts its flight and the camera turns to it,
    // so the player never sees two balls.
    ParabolaController* follower = throwControl->parabolaController;
    if (!thrower_ || !follower->enabled()) return;
    if (!matchBallHidden_) {
        matchBallHidden_ = true;
        Release();
        // The others watch the ball that is in the air now.
        for (SceneObject* f : fielders)
            if (f != thrower_) Watch(*f, &follower->object());
        ShowMatchBall(false);
        ShowRenderers(follower->object(), true);
        FitStreak();
    }
    // The follower leaves its ball up to a frame's travel past the last marker: the keeper takes
    // it, and it stays in his gloves.
    if (!follower->Animation) follower->object().SetPosition(keeperGloves->position());
}

SceneObject* ReturnThrow::NearestFielder() const {
    const Vec3 at = ball->object().position();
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
    thrower_ = NearestFielder();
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
