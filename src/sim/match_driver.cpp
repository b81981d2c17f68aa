#include "sim/match_driver.h"

#include "core/ball.h"
#include "core/game_manager.h"
#include "core/point.h"
#include "core/static_manager.h"
#include "engine/backends/headless/headless_app.h"
#include "platform/ui.h"
#include "scenes/match_hud.h"
#include "sim/delivery_probe.h"

using namespace engine;

namespace {

// Taps here start a delivery: empty space, below the table, where no control lies on any screen.
constexpr Vec2 kNeutralTap{960.0f, 1040.0f};
// Far beyond any real match (about 105 deliveries of a few seconds each), so a hang is reported.
constexpr long kMaxFrames = 60L * 60 * 60;
constexpr long kMaxFramesPerDelivery = 60L * 60;

bool WantsPress(BotAim aim, const Ball& ball, const DeliveryProbe& probe, float pressDelay, double now) {
    if (ball.isHit) return false;
    switch (aim) {
        case BotAim::One:
            return probe.bounced && ball.point == Point::One;
        case BotAim::Two:
            return probe.bounced && ball.point == Point::Two;
        case BotAim::Three:
            return probe.bounced && ball.point == Point::Three;
        case BotAim::Four:
            return probe.bounced && ball.point == Point::Four;
        case BotAim::Six:
            return probe.bounced && ball.point == Point::Six;
        case BotAim::Late:
            return probe.Entered("Point0") && !probe.Entered("wickets");
        case BotAim::Early:
            return !probe.bounced && ball.object().parent() == nullptr;
        case BotAim::Random:
            return probe.bounced && now - probe.bounceTime >= pressDelay;
        case BotAim::None:
            return false;
    }
    return false;
}

}  // namespace

bool PlayMatch(HeadlessApp& app, GameManager& game, Bot& bot, const std::function<void()>& afterFrame,
               MatchPlay& play, std::string& error) {
    Ball* ball = game.ball;
    DeliveryProbe* probe = ball->object().AddComponent<DeliveryProbe>();

    bool deliveryOpen = false;
    SimDelivery current;
    BotAim aim = BotAim::None;
    float pressDelay = 0.0f;
    bool pressQueued = false;
    game.onReport = [&](Point point) {
        current.runs = point == Point::Zero ? 0 : RunsOf(point);
        current.out = point == Point::Zero;
        current.zone = PointName(point);
        current.zoneEntries = probe->entries;
        play.deliveries.push_back(current);
        ++play.reports;
        deliveryOpen = false;
    };
    auto step = [&] {
        app.Step();
        ++play.frames;
        if (afterFrame) afterFrame();
    };

    bool finished = true;
    long deliveryFrames = 0;
    while (StaticManager::isPaused != kMatchOver) {
        if (play.frames > kMaxFrames) {
            error = "the match did not finish within " + std::to_string(kMaxFrames) + " frames";
            finished = false;
            break;
        }
        if (!deliveryOpen && StaticManager::isPaused == kWaitingForTap) {
            // A control there would take the press for itself and the delivery would never start.
            if (Selectable* widget = app.context().ui->WidgetAt(kNeutralTap)) {
                error = "the bot's tap would land on the control \"" + widget->object().name() + "\"";
                finished = false;
                break;
            }
            app.Tap(kNeutralTap);
            step();
            if (StaticManager::isPaused != kRunning) continue;
            probe->Reset();
            current = SimDelivery{};
            aim = bot.Next();
            current.aim = BotAimName(aim);
            current.timeScale = app.engine().time().timeScale();
            pressDelay = aim == BotAim::Random ? bot.RandomPressDelay() : 0.0f;
            pressQueued = false;
            deliveryOpen = true;
            deliveryFrames = 0;
            continue;
        }
        if (deliveryOpen && !pressQueued &&
            WantsPress(aim, *ball, *probe, pressDelay, app.engine().time().timeAsDouble())) {
            pressQueued = app.Click(scenes::kRightHitButtonPath);
        }
        bool pressedBefore = StaticManager::isPressed;
        step();
        // A press before the bounce has no bounce to count from and stays null.
        if (deliveryOpen && !pressedBefore && StaticManager::isPressed && probe->bounced)
            current.pressMs = (app.engine().time().timeAsDouble() - probe->bounceTime) * 1000.0;
        if (deliveryOpen && ++deliveryFrames > kMaxFramesPerDelivery) {
            error = "delivery " + std::to_string(play.deliveries.size() + 1) + " did not end";
            finished = false;
            break;
        }
    }
    game.onReport = nullptr;
    return finished;
}
