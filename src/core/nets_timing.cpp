#include "core/nets_timing.h"

#include <cmath>

#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/time.h"

using namespace engine;

void NetsTiming::FixedUpdate() {
    if (!ball) return;
    if (ball->object().parent() != nullptr) {
        // Back in the hand: the next ball starts a new record.
        released_ = false;
        return;
    }
    // The ball stands where the last step left it, at the end of that step.
    const double at = time().fixedTime() - Time::kFixedStep;
    if (!released_) {
        released_ = true;
        ++releases_;
        pressed_ = false;
        next_ = 0;
        zone = Point::Zero;
        timing.Reset();
    }
    const float z = ball->object().position().z;
    for (; next_ < zonesFarZ.size() && z <= zonesFarZ[next_].second; ++next_) timing.Enter(zonesFarZ[next_].first, at);
    if (z <= stumpsZ) timing.EndApproach(at);
}

void NetsTiming::Press() {
    if (!released_ || pressed_) return;
    pressed_ = true;
    const double pressed = std::isnan(input().pressMoment()) ? time().fixedTime() : input().pressMoment();
    const double moment = JudgedMoment(pressed, prefs(), time().timeScale());
    timing.Press(moment);
    if (!timing.approachEnded()) zone = timing.ZoneAt(moment);
}
