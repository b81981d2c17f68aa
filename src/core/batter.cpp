#include "core/batter.h"

#include <algorithm>

using namespace engine;

void Batter::Start() { _anim = object().GetComponent<Animator>(); }

void Batter::Hit() { _anim->SetTrigger("Hit"); }

void Batter::HitToMeet() {
    // A press early in the approach plays a slower, fuller stroke, a late one a hurried jab, so
    // the bat meets the ball where it leaves. Only the look changes: the zone already decided
    // the runs.
    if (ball) {
        const Vec3 p = ball->object().position();
        const Vec3 v = ball->velocity();
        if (v.z < -1e-3f && p.z > contactZ) {
            const float seconds = (p.z - contactZ) / -v.z;
            const bool meets = seconds >= minLeadTime && seconds <= maxLeadTime;
            _anim->SetFloat("Speed", meets ? std::clamp(contactTime / seconds, minSwingSpeed, maxSwingSpeed) : 1.0f);
        }
    }
    Hit();
}

void Batter::StopAnim() { _anim->SetTrigger("Init"); }
