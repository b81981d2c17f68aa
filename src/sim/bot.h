#pragma once
// The simulator's batter: decides, delivery by delivery, when to press a hit button.
#include <optional>
#include <random>
#include <string>
#include <vector>

enum class BotAim { One, Two, Three, Four, Six, Late, Early, None, Random };

class Bot {
public:
    // "random", "perfect" (aim:6), "never" (aim:none) or "aim:" with a comma list of
    // 1, 2, 3, 4, 6, late, early, none, used delivery by delivery and then again from the start.
    // Returns nothing and sets `error` for an unknown style.
    static std::optional<Bot> Parse(const std::string& style, unsigned seed, std::string& error);

    // The aim for the next delivery.
    BotAim Next();
    // For a random aim: seconds of scaled time after the bounce at which to press.
    float RandomPressDelay();

private:
    explicit Bot(std::vector<BotAim> plan, unsigned seed) : plan_(std::move(plan)), rng_(seed) {}
    std::vector<BotAim> plan_;
    size_t next_ = 0;
    std::mt19937 rng_;
};

const char* BotAimName(BotAim aim);
