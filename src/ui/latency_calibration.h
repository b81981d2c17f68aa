#pragma once
// "Calibrate" in the settings: a ball crosses a line on a steady beat and the player taps (key,
// mouse or touch, anywhere on the panel) on each crossing. After enough taps, the median of how
// far each tap came after its crossing is the player's delay, stored in the preference
// "inputOffsetMs" (clamped to +-150 ms) and taken off every later press in a match. Taps far
// from the others (a missed beat) do not count.
#include <optional>
#include <vector>

#include "platform/scene.h"
#include "platform/ui.h"

class LatencyCalibration : public engine::Behaviour {
public:
    static constexpr int kTaps = 8;
    // Seconds between crossings.
    static constexpr double kBeat = 1.0;
    // A tap this far from the taps' median is a missed beat, ms.
    static constexpr double kOutlierMs = 120.0;

    engine::SceneObject* panel = nullptr;
    // Moved across the lane, crossing the line at its middle on each beat.
    engine::SceneObject* ball = nullptr;
    float laneWidth = 700.0f;
    engine::Text* status = nullptr;

    void Update() override;
    // Opens the panel and starts the beat.
    void Open();
    void Close();
    // A tap on the panel, taken at the press's own moment.
    void Tap();
    // The same at a given moment, scaled game time.
    void TapAt(double moment);

    // The delay the taps say, ms: the median once the outliers are set aside; none until there
    // are kTaps that agree.
    static std::optional<double> MeasuredOffset(const std::vector<double>& offsetsMs);
    const std::vector<double>& offsets() const { return offsets_; }

private:
    void ShowStatus();
    double start_ = 0.0;
    bool finished_ = false;
    std::vector<double> offsets_;
};
