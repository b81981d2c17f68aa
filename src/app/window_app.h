#pragma once
// The game in a window, and screenshots of its scenes.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct WindowOptions {
    std::string dataDir;
    // Without a seed each launch takes one from the clock, so the first match is not always the same.
    std::optional<unsigned> seed;
    bool showAds = false;
    bool debugLines = false;
    bool verbose = false;
    // The development keys (R reloads the first scene).
    bool dev = false;
    int width = 1280;
    int height = 720;
};

struct ScreenshotOptions {
    std::string file;
    std::string scene = "Menu";
    int frames = -1;  // the scene's own default
    int width = 1280;
    int height = 720;
    std::uint64_t seed = 1;
    std::string dataDir;  // empty: a fresh temporary directory, so no save is touched
    bool showAds = false;
    bool debugLines = false;
    bool verbose = false;
    // A bot style as for `sim quick` (aim:6, random, ...): it starts every delivery and presses a
    // hit button as its aims say. Empty: one tap starts the first delivery and nothing is pressed.
    std::string bot;
    // Graphics quality 0, 1 or 2 as if chosen in the settings; -1: the one saved in dataDir.
    int quality = -1;
    // The most of the picture's resolution the scene is drawn at, in percent; 0: as stored.
    int sceneScale = 0;
    // Widgets to tap by path ("Canvas/TitleScreen/SettingsButton"), in order, each on the first
    // frame it shows: the screens behind the title screen, the pause panel, ...
    std::vector<std::string> presses;
    // Frames a second of the run up to the picture; physics keeps its fixed step.
    double frameRate = 60.0;
};

// Runs until the window closes; the process exit code.
int RunWindow(const WindowOptions& options);
int RunScreenshot(const ScreenshotOptions& options);
