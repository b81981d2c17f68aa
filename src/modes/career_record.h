#pragma once
// The player's career: every quick and tournament innings batted to its end, the challenges won
// and the tournaments crowned, kept in "career.json" beside the preferences.
#include <deque>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace engine {
class Files;
class Log;
}  // namespace engine

struct CareerInnings {
    int runs = 0;
    int balls = 0;
    bool won = false;
};

struct CareerRecord {
    static constexpr const char* kFileName = "career.json";
    // The chart of the record screen shows this many, the newest last.
    static constexpr std::size_t kChartInnings = 20;
    // The timing figures follow this many presses, the newest last.
    static constexpr std::size_t kTimedPresses = 100;

    int matches = 0;
    int wins = 0;
    int runs = 0;
    int ballsFaced = 0;
    int fours = 0;
    int sixes = 0;
    int highestScore = 0;
    int challengesWon = 0;
    // Challenges starred: different challenges completed.
    int stars = 0;
    int tournamentsWon = 0;
    std::deque<CareerInnings> lastInnings;
    // How far each recent press was from the middle of the "6" window (ms, negative: early).
    std::deque<double> pressOffsets;

    // Runs per 100 balls; 0 before the first ball.
    double StrikeRate() const { return ballsFaced > 0 ? 100.0 * runs / ballsFaced : 0.0; }
    // Adds a finished innings (the match-deciding delivery included in its balls).
    void AddInnings(const CareerInnings& innings, int innFours, int innSixes);
    void AddPress(double offsetMs);
    // The mean offset of the recent presses and their spread (standard deviation); nothing
    // before the first press.
    std::optional<double> MeanOffset() const;
    std::optional<double> OffsetSpread() const;

    nlohmann::json ToJson() const;
    // Nothing when a field is missing or out of range.
    static std::optional<CareerRecord> FromJson(const nlohmann::json& j);

    static std::string Path(const engine::Files& files);
    // The stored record; a fresh one when there is none, or when it is damaged (kept aside, logged).
    static CareerRecord Load(const engine::Files& files, engine::Log& log);
};
