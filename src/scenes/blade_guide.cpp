#include "scenes/blade_guide.h"

#include <algorithm>
#include <cmath>

#include "core/batter.h"
#include "scenes/figures.h"

using namespace engine;

namespace scenes {

namespace {

// The turn that takes direction `from` onto `to` (both unit length) by the shortest way.
Quat TurnBetween(Vec3 from, Vec3 to) {
    const float c = std::clamp(glm::dot(from, to), -1.0f, 1.0f);
    const Vec3 axis = glm::cross(from, to);
    const float length = glm::length(axis);
    if (length < 1e-6f) return Quat(1.0f, 0.0f, 0.0f, 0.0f);
    return glm::angleAxis(std::acos(c), axis / length);
}

float SmoothStep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace

void BladeGuide::Start() {
    bat_ = object().Find(kBatPath);
    if (!bat_) return;
    restPosition_ = bat_->localPosition();
    restRotation_ = bat_->localRotation();
}

void BladeGuide::Release() {
    if (!turned_) return;
    bat_->SetLocalPosition(restPosition_);
    bat_->SetLocalRotation(restRotation_);
    turned_ = false;
}

void BladeGuide::LateUpdate() {
    if (!bat_ || !batter || !batter->meetsBall()) return Release();
    const float fromContact = batter->swingSeconds() - batter->contactTime;
    const float weight = fromContact < 0.0f
                             ? 1.0f - SmoothStep(leadSeconds, leadSeconds + blendSeconds, -fromContact)
                             : 1.0f - SmoothStep(followSeconds, followSeconds + blendSeconds, fromContact);
    const std::optional<Vec3> ball = batter->ContactPoint();
    if (weight <= 0.0f || !ball) return Release();

    // The bat hangs from its grip in the hands along its own down axis.
    SceneObject* hand = bat_->parent();
    const Quat handRotation = hand->rotation();
    const Quat restWorld = handRotation * restRotation_;
    const Vec3 grip = hand->TransformPoint(restPosition_ + restRotation_ * Vec3(0.0f, kBatLength * 0.5f, 0.0f));
    const Vec3 swingDown = restWorld * -kUp;
    const Vec3 toBall = *ball - grip;
    if (glm::length(toBall) < 1e-3f) return Release();
    const Vec3 onBall = glm::normalize(toBall);
    // Turned back before the contact and on through it after, about the axis across the line
    // that carries the blade forward, toward where the ball comes from.
    Vec3 across = glm::cross(onBall, kForward);
    if (glm::length(across) < 1e-4f) across = kRight;
    const Vec3 swept = glm::angleAxis(sweepRate * fromContact, glm::normalize(across)) * onBall;
    const Quat turn = Slerp(Quat(1.0f, 0.0f, 0.0f, 0.0f), TurnBetween(swingDown, swept), weight);

    const Quat local = glm::inverse(handRotation) * turn * restWorld;
    bat_->SetLocalRotation(local);
    // About the grip, which stays in the hands.
    const Vec3 gripLocal = restPosition_ + restRotation_ * Vec3(0.0f, kBatLength * 0.5f, 0.0f);
    bat_->SetLocalPosition(gripLocal - local * Vec3(0.0f, kBatLength * 0.5f, 0.0f));
    turned_ = true;
}

}  // namespace scenes
