/*
 * Turns a style string into a list of aims and deals them out one per delivery, starting again at
 * the end. The named styles become one-entry plans, so Next needs no special case for them.
 */
#include "sim/bot.h"

#include <sstream>

namespace {

// Matches whole tokens: " 4" with a space, "5" and "random" all give nothing.
std::optional<BotAim> ParseAim(const std::string& token) {
    if (token == "1") return BotAim::One;
    if (token == "2") return BotAim::Two;
    if (token == "3") return BotAim::Three;
    if (token == "4") return BotAim::Four;
    if (token == "6") return BotAim::Six;
    if (token == "late") return BotAim::Late;
    if (token == "early") return BotAim::Early;
    if (token == "none") return BotAim::None;
    return std::nullopt;
}

}  // namespace

std::optional<Bot> Bot::Parse(const std::string& style, unsigned seed, std::string& error) {
    if (style == "random") return Bot({BotAim::Random}, seed);
    if (style == "perfect") return Bot({BotAim::Six}, seed);
    if (style == "never") return Bot({BotAim::None}, seed);
    const std::string prefix = "aim:";
    if (style.compare(0, prefix.size(), prefix) != 0) {
        error = "unknown bot style \"" + style + "\" (use random, perfect, never or aim:LIST)";
        return std::nullopt;
    }
    std::vector<BotAim> plan;
    std::stringstream list(style.substr(prefix.size()));
    std::string token;
    // An empty entry, as in "1,,4", arrives as an empty token and is refused, while a trailing
    // comma adds no token.
    while (std::getline(list, token, ',')) {
        std::optional<BotAim> aim = ParseAim(token);
        if (!aim) {
            error = "unknown aim \"" + token + "\" in bot style \"" + style + "\" (use 1, 2, 3, 4, 6, late, early, none)";
            return std::nullopt;
        }
        plan.push_back(*aim);
    }
    if (plan.empty()) {
        error = "bot style \"" + style + "\" lists no aims";
        return std::nullopt;
    }
    return Bot(std::move(plan), seed);
}

BotAim Bot::Next() {
    // Parse refuses an empty plan, so the modulo never divides by zero. With "aim:1,6" the calls
    // give 1, 6, 1, 6.
    BotAim aim = plan_[next_ % plan_.size()];
    ++next_;
    return aim;
}

// Each call advances the generator, so a seed repeats its delays only if the calls come in the
// same order.
float Bot::RandomPressDelay() {
    // Anywhere from the bounce to the stumps, a little beyond, so every outcome can happen.
    std::uniform_real_distribution<float> d(0.0f, 0.6f);
    return d(rng_);
}

const char* BotAimName(BotAim aim) {
    switch (aim) {
        case BotAim::One: return "1";
        case BotAim::Two: return "2";
        case BotAim::Three: return "3";
        case BotAim::Four: return "4";
        case BotAim::Six: return "6";
        case BotAim::Late: return "late";
        case BotAim::Early: return "early";
        case BotAim::None: return "none";
        case BotAim::Random: return "random";
    }
    return "none";
}
