#pragma once
// The bot at the crease of a loaded match scene: the moment of its press, delivery by delivery,
// and, for runs that drive the engine frame by frame themselves (screenshots), the taps and presses
// that play deliveries through the engine's input as a player's finger would.
#include <optional>

#include "platform/maths.h"
#include "sim/bot.h"

class Ball;
class DeliveryProbe;

namespace engine {
class Engine;
}

// Taps here start a delivery: below the table, where only the ad banner is drawn (it takes no
// presses) and no control lies on any screen.
constexpr engine::Vec2 kNeutralTap{960.0f, 1040.0f};

class BotBatter {
public:
    // Puts a DeliveryProbe on the ball.
    BotBatter(Bot bot, Ball& ball);
    // A delivery has started: the probe forgets the last one and the bot picks its aim.
    void StartDelivery();
    // Whether the aim calls for the press, checked before a frame that begins at scaled time
    // `now`; never once the ball is hit. A press aimed at a zone is made at the exact moment the
    // ball entered it, whatever the frame rate (`moment`, for the input's stamp); the others
    // press as the frame begins (`moment` NaN).
    bool WantsPress(double now, double& moment) const;
    // Queues the press on the right hit button, stamped with `moment` when it is a number.
    // False when the button is not showing.
    static bool QueuePress(engine::Engine& engine, double moment);

    BotAim aim() const { return aim_; }
    DeliveryProbe& probe() const { return *probe_; }

private:
    Bot bot_;
    Ball& ball_;
    DeliveryProbe* probe_;
    BotAim aim_ = BotAim::None;
    float pressDelay_ = 0.0f;
};

// Plays deliveries on an engine that its owner steps: before each frame it queues the tap that
// starts a waiting delivery or the press the aim calls for.
class CreaseBot {
public:
    CreaseBot(Bot bot, Ball& ball) : batter_(std::move(bot), ball) {}
    void BeforeFrame(engine::Engine& engine);
    // Presses made so far, one at most per delivery.
    int presses() const { return presses_; }

private:
    BotBatter batter_;
    bool tapped_ = false;
    bool open_ = false;
    bool pressed_ = false;
    int presses_ = 0;
};
