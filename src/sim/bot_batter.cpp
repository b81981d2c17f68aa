/*
 * Plays the batter from the ball's recorded timing and the probe's view of the bounce. BotBatter
 * decides whether the current aim calls for a press and can queue it; CreaseBot runs that decision
 * once per frame and adds the taps that start deliveries. StartDelivery has to come before the
 * first WantsPress of a delivery, or the previous aim and bounce still apply.
 */
#include "sim/bot_batter.h"

#include "core/ball.h"

#include <cmath>
#include "core/point.h"
#include "core/static_manager.h"
#include "engine/engine.h"
#include "engine/runtime/runtime.h"
#include "platform/ui.h"
#include "scenes/match_hud.h"
#include "sim/delivery_probe.h"

using namespace engine;

BotBatter::BotBatter(Bot bot, Ball& ball)
    : bot_(std::move(bot)), ball_(ball), probe_(ball.object().AddComponent<DeliveryProbe>()) {}

void BotBatter::StartDelivery() {
    probe_->Reset();
    aim_ = bot_.Next();
    // Drawn once per delivery, so every frame's check compares against the same delay.
    pressDelay_ = aim_ == BotAim::Random ? bot_.RandomPressDelay() : 0.0f;
}

bool BotBatter::WantsPress(double now, double& moment) const {
    moment = Input::kNone;
    if (ball_.isHit) return false;
    const DeliveryProbe& probe = *probe_;
    const DeliveryTiming& timing = ball_.timing;
    // Zones count only after the bounce. The moment is written only if the ball has entered the
    // zone; otherwise it stays NaN.
    auto inZone = [&](Point zone) {
        if (!probe.bounced) return false;
        std::optional<double> at = timing.FirstMomentIn(zone);
        if (at) moment = *at;
        return at.has_value();
    };
    switch (aim_) {
        case BotAim::One: return inZone(Point::One);
        case BotAim::Two: return inZone(Point::Two);
        case BotAim::Three: return inZone(Point::Three);
        case BotAim::Four: return inZone(Point::Four);
        case BotAim::Six: return inZone(Point::Six);
        case BotAim::Late: {
            // In the zero zone before the stumps: the first moment there that is not the stumps'.
            if (!inZone(Point::Zero)) return false;
            // With the zone entered at 12.30 and the stumps reached at 12.40 the press goes ahead;
            // if both are 12.40 it does not.
            return !timing.stumpsAt() || *timing.stumpsAt() > moment;
        }
        case BotAim::Early:
            // A ball without a parent has left the hand.
            return !probe.bounced && ball_.object().parent() == nullptr;
        case BotAim::Random:
            // A bounce at 10.0 with a delay of 0.2 presses on the first frame beginning at 10.2 or
            // later.
            return probe.bounced && now - probe.bounceTime >= pressDelay_;
        case BotAim::None:
            return false;
    }
    return false;
}

bool BotBatter::QueuePress(Engine& engine, double moment) {
    SceneObject* button = engine.runtime().ActiveScene().FindPath(scenes::kRightHitButtonPath);
    auto* rect = button && button->activeInHierarchy() ? button->GetComponent<RectTransform>() : nullptr;
    if (!rect) return false;
    Input& input = engine.input();
    if (!std::isnan(moment)) input.StampQueuedAt(moment);
    input.QueuePointerDown(rect->ScreenRect().Center());
    input.QueuePointerUp(rect->ScreenRect().Center());
    // Ends the stamp after the pair, so input queued later does not inherit this moment.
    input.StopStamping();
    return true;
}

namespace {

void TapAt(Input& input, Vec2 point) {
    input.QueuePointerDown(point);
    input.QueuePointerUp(point);
}

}  // namespace

void CreaseBot::BeforeFrame(Engine& engine) {
    if (StaticManager::isPaused == kWaitingForTap) {
        TapAt(engine.input(), kNeutralTap);
        tapped_ = true;
        open_ = false;
        return;
    }
    // Requiring the tap keeps a delivery resumed from a pause from being taken for a new one,
    // which would pick another aim and allow a second press.
    if (tapped_ && StaticManager::isPaused == kRunning) {
        tapped_ = false;
        open_ = true;
        pressed_ = false;
        batter_.StartDelivery();
    }
    double moment = Input::kNone;
    if (!open_ || pressed_ || !batter_.WantsPress(engine.time().timeAsDouble(), moment)) return;
    // When the button is not showing, pressed_ stays false and the next frame may try again.
    if (!BotBatter::QueuePress(engine, moment)) return;
    pressed_ = true;
    ++presses_;
}
