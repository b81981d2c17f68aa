#pragma once
// When the ball of one delivery entered each scoring zone on its way to the stumps, in scaled
// game time at the end of the physics step that saw it, and when the press was made. A press is
// looked up here at its own moment, so the zone it takes does not depend on which frame handled
// it; the same record says how far the press was from the middle of the "6" window and, for an
// out, why.
#include <optional>
#include <string>
#include <vector>

#include "core/point.h"

// What the player did wrong on an out, finer than DeliveryResult's cause: the press came
// before the first zone, after the last scoring one, never; or the pace of the fast ball beat it.
enum class MissReason { Early, Late, NoStroke, FastBall };

class DeliveryTiming {
public:
    struct Entry {
        Point zone;
        double at;
    };

    // Room for a delivery's zones up front, so entering them in play allocates nothing.
    DeliveryTiming() { entries_.reserve(kReservedEntries); }
    static constexpr size_t kReservedEntries = 16;

    void Reset();
    // The ball entered a zone volume; ignored once the approach has ended.
    void Enter(Point zone, double at);
    // The ball reached the stumps: what it meets after that is no longer the approach.
    void EndApproach(double at);
    // The press, at the moment it is judged by (its own moment less the player's calibration).
    void Press(double at);

    // The zone the ball was in at `moment`: the last one entered at or before it, Zero before any.
    Point ZoneAt(double moment) const;
    // The first moment the ball was in `zone`, if it ever was.
    std::optional<double> FirstMomentIn(Point zone) const;
    // The "6" window, from the ball's entry into it to its entry into the next zone.
    std::optional<double> SixWindowStart() const;
    std::optional<double> SixWindowEnd() const;
    // Press moment minus the middle of the "6" window, scaled milliseconds; none without a
    // press or a known window.
    std::optional<double> OffsetMs() const;
    // Why a delivery ended in an out: pressed before the first zone, pressed after the last
    // scoring one, no press; a late or missing press on the over's fast ball is the pace's doing.
    MissReason ReasonOfOut(bool fastBall) const;

    const std::vector<Entry>& entries() const { return entries_; }
    std::optional<double> pressAt() const { return pressAt_; }
    std::optional<double> stumpsAt() const { return stumpsAt_; }
    bool approachEnded() const { return stumpsAt_.has_value(); }

private:
    std::vector<Entry> entries_;
    std::optional<double> pressAt_;
    std::optional<double> stumpsAt_;
};

namespace engine {
class Prefs;
}

// The player's measured input delay, real milliseconds, from the calibration in the settings.
inline constexpr const char* kInputOffsetKey = "inputOffsetMs";
inline constexpr float kMaxInputOffsetMs = 150.0f;
// The moment a press is judged at: its own moment less the calibrated delay (real time, so
// scaled by the pace); the delay is 0 when never calibrated.
double JudgedMoment(double pressMoment, const engine::Prefs& prefs, float timeScale);

// The name the simulator's JSON gives a cause: "early", "late", "none", "fast".
const char* MissReasonName(MissReason cause);
// What the player reads: "TOO EARLY", "TOO LATE", "NO STROKE", "BOWLED BY A FAST BALL".
const char* MissReasonText(MissReason cause);
// The zone of a scoring-volume tag ("Point6"), or nothing for any other tag.
std::optional<Point> ZoneOfTag(const std::string& tag);
