/*
 * Drives a loaded match frame by frame, alternating between tapping to start a delivery and
 * watching the open one until its result comes in. Results arrive through a watcher on the game's
 * MatchResults, which completes the current SimDelivery, stores it and closes the delivery. The
 * loop ends when StaticManager reports the match over, or with an error when a tap is blocked or a
 * frame limit is passed.
 */
#include "sim/match_driver.h"

#include "core/ball.h"
#include "core/game_manager.h"
#include "core/point.h"
#include "core/static_manager.h"
#include "engine/backends/headless/headless_app.h"
#include "platform/ui.h"
#include "scenes/match_hud.h"
#include "sim/bot_batter.h"
#include "sim/delivery_probe.h"

using namespace engine;

namespace {

// Far beyond any real match (about 105 deliveries of a few seconds each), so a hang is reported.
constexpr double kMaxSeconds = 60.0 * 60;
constexpr double kMaxSecondsPerDelivery = 60.0;

}  // namespace

bool PlayMatch(HeadlessApp& app, GameManager& game, Bot& bot, const std::function<void()>& afterFrame,
               MatchPlay& play, std::string& error) {
    BotBatter batter(bot, *game.ball);
    DeliveryProbe* probe = &batter.probe();

    // True from the tap that got play running until the watcher has the result; it decides which
    // half of the loop runs.
    bool deliveryOpen = false;
    SimDelivery current;
    bool pressQueued = false;
    // Called while a frame runs, so the loop sees the delivery closed as soon as step() returns.
    const MatchResults::Id watch = game.results.Add(ResultStage::Watch, [&](const DeliveryResult& result) {
        current.runs = result.runs;
        current.out = result.out;
        current.zone = PointName(result.zone);
        current.zoneEntries = probe->entries;
        current.offsetMs = result.offsetMs;
        if (result.because) current.because = MissReasonName(*result.because);
        play.deliveries.push_back(current);
        ++play.reports;
        deliveryOpen = false;
    });
    auto step = [&] {
        app.Step();
        ++play.frames;
        if (afterFrame) afterFrame();
    };

    // The limits count frames, not time: at 60 frames a second, about 216,000 for the match and
    // 3,600 for a delivery.
    const long kMaxFrames = static_cast<long>(kMaxSeconds / app.frameTime());
    const long kMaxFramesPerDelivery = static_cast<long>(kMaxSecondsPerDelivery / app.frameTime());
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
            // The tap did not start play, so the loop looks at the state again; these frames count
            // towards the match limit.
            if (StaticManager::isPaused != kRunning) continue;
            batter.StartDelivery();
            current = SimDelivery{};
            current.aim = BotAimName(batter.aim());
            current.timeScale = app.engine().time().timeScale();
            pressQueued = false;
            deliveryOpen = true;
            deliveryFrames = 0;
            continue;
        }
        double moment = 0.0;
        // `pressQueued` stays false until QueuePress succeeds, so a refused press can be tried
        // again on a later frame.
        if (deliveryOpen && !pressQueued && batter.WantsPress(app.engine().time().timeAsDouble(), moment))
            pressQueued = BotBatter::QueuePress(app.engine(), moment);
        // The ball's record has every press, one after the stumps (too late) too.
        const bool pressedBefore = game.ball->timing.pressAt().has_value();
        // Comparing the press record before and after this frame finds the frame in which the
        // press was first noted.
        step();
        // A press before the bounce has no bounce to count from and stays null.
        if (deliveryOpen && !pressedBefore && game.ball->timing.pressAt() && probe->bounced)
            current.pressMs = (app.engine().time().timeAsDouble() - probe->bounceTime) * 1000.0;
        if (deliveryOpen && ++deliveryFrames > kMaxFramesPerDelivery) {
            error = "delivery " + std::to_string(play.deliveries.size() + 1) + " did not end";
            finished = false;
            break;
        }
    }
    // The watcher holds references to locals of this function, so it has to go before the return;
    // the loop's failures break rather than return to reach this line.
    game.results.Remove(watch);
    return finished;
}
