#include "modes/match_code.h"

#include <chrono>
#include <cstdint>
#include <random>

#include "core/static_manager.h"

namespace {

constexpr const char kAlphabet[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr int kBase = 32;
// 3 bits of side and 32 of seed: seven characters of five bits.
constexpr int kPayloadChars = 7;
constexpr int kSides = 8;

// The value of a typed character, or -1.
int ValueOf(char c) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == 'I' || c == 'L') return 1;
    if (c == 'O') return 0;
    for (int v = 0; v < kBase; ++v)
        if (kAlphabet[v] == c) return v;
    return -1;
}

// Luhn's sum in base 32: every second value from the right doubled, its two base-32 digits added.
// It changes with any single wrong character and with most swaps of neighbours.
int LuhnSum(const int* values, int count, bool doubleLast) {
    int sum = 0;
    bool twice = doubleLast;
    for (int i = count - 1; i >= 0; --i) {
        int addend = values[i] * (twice ? 2 : 1);
        sum += addend / kBase + addend % kBase;
        twice = !twice;
    }
    return sum % kBase;
}

// Neighbouring seeds would otherwise give codes that differ in one place ("0000-001Y",
// "0000-002W"): the payload is stirred by a reversible mix of its 35 bits before it is written.
constexpr std::uint64_t kMask = (std::uint64_t{1} << 35) - 1;
constexpr std::uint64_t kStir = 0x5DEECE66Dull;  // odd, so it has an inverse modulo 2^35

constexpr std::uint64_t InverseOf(std::uint64_t odd) {
    std::uint64_t x = odd;  // right to 3 bits; each step doubles that
    for (int i = 0; i < 5; ++i) x *= 2 - odd * x;
    return x & kMask;
}

std::uint64_t Stir(std::uint64_t x) {
    x = (x * kStir) & kMask;
    return x ^ (x >> 17);
}

std::uint64_t Unstir(std::uint64_t y) {
    const std::uint64_t x = y ^ (y >> 17) ^ (y >> 34);
    return (x * InverseOf(kStir)) & kMask;
}

}  // namespace

std::string MatchCode::Text() const {
    std::uint64_t payload = Stir((static_cast<std::uint64_t>(side & (kSides - 1)) << 32) | seed);
    int values[kPayloadChars + 1];
    for (int i = kPayloadChars - 1; i >= 0; --i) {
        values[i] = static_cast<int>(payload % kBase);
        payload /= kBase;
    }
    values[kPayloadChars] = (kBase - LuhnSum(values, kPayloadChars, true)) % kBase;
    std::string text;
    for (int i = 0; i <= kPayloadChars; ++i) {
        if (i == 4) text += '-';
        text += kAlphabet[values[i]];
    }
    return text;
}

std::optional<MatchCode> MatchCode::Parse(const std::string& text, std::string& error) {
    int values[kPayloadChars + 1];
    int count = 0;
    for (char c : text) {
        if (c == ' ' || c == '-' || c == '\t') continue;
        const int v = ValueOf(c);
        if (v < 0) {
            error = "\"" + text + "\" is not a match code: '" + std::string(1, c) + "' is not one of its characters";
            return std::nullopt;
        }
        if (count == kPayloadChars + 1) {
            count = -1;
            break;
        }
        values[count++] = v;
    }
    if (count != kPayloadChars + 1) {
        error = "\"" + text + "\" is not a match code: a code has 8 characters, like K3M9-2XQ7";
        return std::nullopt;
    }
    if (LuhnSum(values, kPayloadChars + 1, false) != 0) {
        error = "\"" + text + "\" is not a match code: a character is mistyped (its check does not fit)";
        return std::nullopt;
    }
    std::uint64_t payload = 0;
    for (int i = 0; i < kPayloadChars; ++i) payload = payload * kBase + static_cast<std::uint64_t>(values[i]);
    payload = Unstir(payload);
    MatchCode code;
    code.seed = static_cast<unsigned>(payload & 0xFFFFFFFFu);
    code.side = static_cast<int>(payload >> 32);
    return code;
}

unsigned ClockMatchSeed() {
    // The nanosecond count mixed (splitmix64's finaliser), so launches a moment apart differ widely.
    std::uint64_t z = static_cast<std::uint64_t>(
        std::chrono::system_clock::now().time_since_epoch().count() +
        std::chrono::steady_clock::now().time_since_epoch().count());
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<unsigned>(z);
}

void SeedMatchesFrom(unsigned launchSeed) {
    StaticManager::nextMatchSeed = launchSeed;
    StaticManager::freshMatchSeed = [next = std::mt19937(launchSeed)]() mutable {
        return static_cast<unsigned>(next());
    };
}
