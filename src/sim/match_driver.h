#pragma once
// Plays the loaded match scene, quick match or challenge, headless through the real input path:
// a tap starts each delivery and the bot presses the right hit button when its aim says so.
// Results are read at the delivery cycle's single report point.
#include <functional>
#include <string>
#include <vector>

#include "sim/bot.h"
#include "sim/quick_match_sim.h"

class GameManager;

namespace engine {
class HeadlessApp;
}

struct MatchPlay {
    std::vector<SimDelivery> deliveries;
    // Results the delivery cycle reported.
    int reports = 0;
    long frames = 0;
};

// Runs frames until the match is decided. False, with `error` set, when it hangs: a delivery
// that does not end, or a match far longer than any real one.
bool PlayMatch(engine::HeadlessApp& app, GameManager& game, Bot& bot, const std::function<void()>& afterFrame,
               MatchPlay& play, std::string& error);
