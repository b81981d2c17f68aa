/*
 * Condenses a match into one 64-bit hash, so two runs can be compared by a short string.
 * FingerprintQuickMatch hooks the per-frame callback to add positions, then adds the results once
 * the match has ended.
 */
#include "sim/match_fingerprint.h"

#include <cstdio>

#include "core/ball.h"
#include "core/game_manager.h"
#include "core/static_manager.h"
#include "platform/physics.h"

// Mixes in FNV-1a fashion, so byte order counts. No separators are added between calls.
void MatchFingerprint::Add(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        hash_ ^= bytes[i];
        hash_ *= 1099511628211ull;
    }
}

void MatchFingerprint::AddFrame(const GameManager& game) {
    // The float bits themselves: a change in the last place counts.
    if (game.ball) {
        engine::Vec3 p = game.ball->object().position();
        Add(&p, sizeof p);
    }
    for (const engine::Rigidbody* stump : game.wickets) {
        engine::Vec3 p = stump->object().position();
        Add(&p, sizeof p);
    }
}

void MatchFingerprint::AddResult(const QuickMatchResult& result) {
    for (const SimDelivery& d : result.deliveries) {
        Add(d.zone.data(), d.zone.size());
        Add(&d.runs, sizeof d.runs);
        // Widened by hand to one byte of 0 or 1.
        char out = d.out ? 1 : 0;
        Add(&out, 1);
    }
    Add(&result.total, sizeof result.total);
    Add(&result.frames, sizeof result.frames);
}

std::string MatchFingerprint::hex() const {
    // Sixteen zero-padded digits and the terminator.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash_));
    return text;
}

std::string FingerprintQuickMatch(QuickMatchOptions options, std::string& error, QuickMatchResult* result) {
    MatchFingerprint fingerprint;
    // Kept aside before the field is replaced, so the caller's callback still runs after each
    // frame is hashed.
    std::function<void()> observer = options.afterFrame;
    options.afterFrame = [&fingerprint, observer] {
        if (StaticManager::gameManager) fingerprint.AddFrame(*StaticManager::gameManager);
        if (observer) observer();
    };
    std::optional<QuickMatchResult> played = RunQuickMatch(options, error);
    // A failed match gives an empty string and leaves `result` untouched.
    if (!played) return "";
    fingerprint.AddResult(*played);
    if (result) *result = *played;
    return fingerprint.hex();
}
