#pragma once
// Practice balls in the nets ("Practice") played headless through the real input path, for the
// `sim practice` command and the tests.
#include <optional>
#include <string>
#include <vector>

#include "platform/maths.h"

struct PracticeOptions {
    unsigned seed = 1;
    // "random" (a colour at random each ball) or a comma list of green, orange, red (the colour
    // controls), again (the bowl-again control) and machine (the throw-down on Space), used in turn.
    std::string bot = "random";
    int balls = 6;
    std::string dataDir;  // empty: the default data directory
    bool echoLog = false;
    // Frames a second of the run; physics keeps its fixed step whatever it is.
    double frameRate = 60.0;
};

struct PracticeBallReport {
    std::string control;
    // For the pitcher's balls: SelectPossibility's state and the marker stacks after the choice.
    int state = 0;
    std::vector<engine::Vec3> markers;
    bool released = false;
    bool batterSwung = false;
    // Where the ball first touched the pitch, and when (scaled ms after the release or launch).
    std::optional<engine::Vec3> bounce;
    std::optional<double> bounceMs;
    // For the machine: the point it aims at and the flight time its solver predicts.
    std::optional<engine::Vec3> target;
    std::optional<double> solvedMs;
};

struct PracticeResult {
    std::vector<PracticeBallReport> balls;
    long frames = 0;
    // Warnings and errors the log took during the run (an animation event nobody receives, ...).
    int warnings = 0;
    // Everything the run changed is on disk.
    bool saved = true;
};

// Returns nothing and sets `error` for a bad bot style or ball count, or a ball that never came back.
std::optional<PracticeResult> RunPractice(const PracticeOptions& options, std::string& error);

std::string PracticeJson(const PracticeResult& result);
std::string PracticeText(const PracticeResult& result);
