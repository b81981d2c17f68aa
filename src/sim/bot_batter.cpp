/*
 * Compares the bot's aim with the state of the ball to time a press, and plays whole deliveries
 * through queued pointer events. CreaseBot follows StaticManager::isPaused: it taps while the game
 * waits, opens a delivery once it runs, then presses at most once. BeforeFrame has to run before
 * each engine frame.
 */
#include "sim/bot_batter.h"

#include "core/ball.h"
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

// The reset comes first, or the last delivery's bounce would count for this one. Only a random aim
// draws a delay.
void BotBatter::StartDelivery() {
    probe_->Reset();
    aim_ = bot_.Next();
    pressDelay_ = aim_ == BotAim::Random ? bot_.RandomPressDelay() : 0.0f;
}

// Stays true for as long as the moment lasts, so the caller has to remember that it has pressed.
bool BotBatter::WantsPress(double now) const {
    if (ball_.isHit) return false;
    const DeliveryProbe& probe = *probe_;
    switch (aim_) {
        case BotAim::One:
            return probe.bounced && ball_.point == Point::One;
        case BotAim::Two:
            return probe.bounced && ball_.point == Point::Two;
        case BotAim::Three:
            return probe.bounced && ball_.point == Point::Three;
        case BotAim::Four:
            return probe.bounced && ball_.point == Point::Four;
        case BotAim::Six:
            return probe.bounced && ball_.point == Point::Six;
        case BotAim::Late:
            return probe.Entered("Point0") && !probe.Entered("wickets");
        case BotAim::Early:
            return !probe.bounced && ball_.object().parent() == nullptr;
        case BotAim::Random:
            // With a bounce at 12.0 and a delay of 0.35, true from the first frame at or after
            // 12.35.
            return probe.bounced && now - probe.bounceTime >= pressDelay_;
        case BotAim::None:
            return false;
    }
    return false;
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
    // Clearing tapped_ makes this run once per delivery; otherwise the probe would be reset every
    // running frame.
    if (tapped_ && StaticManager::isPaused == kRunning) {
        tapped_ = false;
        open_ = true;
        pressed_ = false;
        batter_.StartDelivery();
    }
    if (!open_ || pressed_ || !batter_.WantsPress(engine.time().timeAsDouble())) return;
    SceneObject* button = engine.runtime().ActiveScene().FindPath(scenes::kRightHitButtonPath);
    auto* rect = button && button->activeInHierarchy() ? button->GetComponent<RectTransform>() : nullptr;
    // With no active button pressed_ stays false, so the next frame tries again.
    if (!rect) return;
    TapAt(engine.input(), rect->ScreenRect().Center());
    pressed_ = true;
    ++presses_;
}
