#pragma once
// A hash of how a match played out: the ball's and the stumps' positions after every frame and
// each delivery's result. Two runs that differ in any frame, by a single bit, differ here.
#include <cstdint>
#include <string>

#include "sim/quick_match_sim.h"

class GameManager;

class MatchFingerprint {
public:
    // Folds in where the ball and every stump are now.
    void AddFrame(const GameManager& game);
    // Folds in every delivery's zone, runs and out, and the match's total.
    void AddResult(const QuickMatchResult& result);

    std::uint64_t value() const { return hash_; }
    // The value as 16 hexadecimal digits, as tests and benchmarks record it.
    std::string hex() const;

private:
    void Add(const void* data, std::size_t size);
    // FNV-1a, 64 bits.
    std::uint64_t hash_ = 14695981039346656037ull;
};

// Plays a quick match with `options` and returns its fingerprint; empty and `error` set when the
// match did not run.
std::string FingerprintQuickMatch(QuickMatchOptions options, std::string& error,
                                  QuickMatchResult* result = nullptr);
