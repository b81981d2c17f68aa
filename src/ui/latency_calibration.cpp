/*
 * Turns taps against a repeating sweep into one stored offset. Open sets start_, and both the
 * ball's position in Update and the crossings in TapAt are worked out from it, so the two stay in
 * step. MeasuredOffset sees the whole list after each tap; its first value is saved and ends the
 * round until Open is called again.
 */
#include "ui/latency_calibration.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/delivery_timing.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/time.h"

using namespace engine;

namespace {

// Needs a non-empty list, which MeasuredOffset's count checks ensure. Sorts its own copy, so the
// caller's order is kept.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

}  // namespace

std::optional<double> LatencyCalibration::MeasuredOffset(const std::vector<double>& offsetsMs) {
    if (offsetsMs.size() < static_cast<std::size_t>(kTaps)) return std::nullopt;
    const double middle = Median(offsetsMs);
    std::vector<double> agreed;
    for (double ms : offsetsMs)
        if (std::fabs(ms - middle) <= kOutlierMs) agreed.push_back(ms);
    // With eight taps, one of them 300 ms off the median, only seven agree, so another tap is
    // needed.
    if (agreed.size() < static_cast<std::size_t>(kTaps)) return std::nullopt;
    return std::clamp(Median(agreed), -static_cast<double>(kMaxInputOffsetMs),
                      static_cast<double>(kMaxInputOffsetMs));
}

void LatencyCalibration::Open() {
    if (panel) panel->SetActive(true);
    offsets_.clear();
    finished_ = false;
    // The first crossing comes a beat and a half from now, so the ball is seen coming.
    start_ = time().timeAsDouble();
    ShowStatus();
}

void LatencyCalibration::Close() {
    if (panel) panel->SetActive(false);
}

void LatencyCalibration::Update() {
    if (!panel || !panel->activeInHierarchy() || !ball) return;
    // Half a beat before the line to half a beat after it, then back to the start.
    const double phase = std::fmod(time().timeAsDouble() - start_, kBeat) / kBeat;
    if (auto* rect = ball->GetComponent<RectTransform>())
        rect->def().offset.x = static_cast<float>((phase - 0.5) * laneWidth);
}

void LatencyCalibration::Tap() {
    const double moment = input().pressMoment();
    TapAt(std::isnan(moment) ? time().timeAsDouble() : moment);
}

void LatencyCalibration::TapAt(double moment) {
    if (finished_) return;
    // Crossings fall at start + (k + 0.5) beats; the tap belongs to the nearest one.
    const double sinceStart = moment - start_ - 0.5 * kBeat;
    // A tap 1.58 s after start_ gives 1.08, nearest crossing 1, so 80 ms late; one at 1.45 s gives
    // -50 ms, early.
    const double nearest = std::round(sinceStart / kBeat) * kBeat;
    offsets_.push_back((sinceStart - nearest) * 1000.0);
    if (std::optional<double> ms = MeasuredOffset(offsets_)) {
        prefs().SetFloat(kInputOffsetKey, static_cast<float>(*ms));
        finished_ = true;
    }
    ShowStatus();
}

void LatencyCalibration::ShowStatus() {
    if (!status) return;
    const float stored = prefs().GetFloat(kInputOffsetKey, 0.0f);
    if (finished_) {
        status->SetText("Your delay: " + std::to_string(std::lround(stored)) + " ms. Saved.");
        return;
    }
    // Outliers count here too, so from the eighth tap on, without a result, it keeps asking for
    // one more.
    const int left = kTaps - static_cast<int>(offsets_.size());
    status->SetText("Tap as the ball crosses the line: " + std::to_string(left > 0 ? left : 1) + " to go");
}
