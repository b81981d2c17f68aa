#pragma once
// The scene "Menu" run headless: the wall clock set (or real), the ball-spending control pressed,
// then some seconds of game time; what the menu then shows and stores.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct MenuOptions {
    std::string dataDir;  // empty: the default data directory
    // Ticks of the local wall clock at the start; the real clock when absent.
    std::optional<std::int64_t> now;
    double seconds = 1.0;
    int useBall = 0;
    bool echoLog = false;
};

struct MenuResult {
    // The ball stock and settings are on disk.
    bool saved = true;
    int ballCount = 0;
    int gold = 0;
    float music = 1.0f;
    float sound = 1.0f;
    int quality = 0;
    std::int64_t lastBallUse = 0;
    std::vector<int> openChallenges;
    std::vector<int> starredChallenges;
};

std::optional<MenuResult> RunMenu(const MenuOptions& options, std::string& error);

std::string MenuJson(const MenuResult& result);
std::string MenuText(const MenuResult& result);
