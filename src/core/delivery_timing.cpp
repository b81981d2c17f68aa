/*
 * Logs zone entries in the order they arrive and works out zone, window, offset and reason from
 * that log on request, caching nothing. Entries, the stumps moment and the press must share one
 * scaled clock, as they are compared directly. Reset has to run between deliveries, because the
 * first press and first stumps moment stick until then.
 */
#include "core/delivery_timing.h"

#include <algorithm>
#include <cmath>

#include "platform/prefs.h"

double JudgedMoment(double pressMoment, const engine::Prefs& prefs, float timeScale) {
    const float ms = prefs.GetFloat(kInputOffsetKey, 0.0f);
    // A NaN would pass through the clamp and make ZoneAt's comparison false throughout, giving the
    // last zone entered.
    if (!std::isfinite(ms)) return pressMoment;
    // A 100 ms delay at scale 1.5 moves the press 0.15 s earlier.
    return pressMoment - std::clamp(ms, -kMaxInputOffsetMs, kMaxInputOffsetMs) / 1000.0 * timeScale;
}

void DeliveryTiming::Reset() {
    entries_.clear();
    pressAt_.reset();
    stumpsAt_.reset();
}

void DeliveryTiming::Enter(Point zone, double at) {
    if (!approachEnded()) entries_.push_back({zone, at});
}

void DeliveryTiming::EndApproach(double at) {
    if (!approachEnded()) stumpsAt_ = at;
}

void DeliveryTiming::Press(double at) {
    if (!pressAt_) pressAt_ = at;
}

Point DeliveryTiming::ZoneAt(double moment) const {
    Point zone = Point::Zero;
    for (const Entry& e : entries_) {
        // Relies on entries being in time order; of two entered at the same moment, the later one
        // wins.
        if (e.at > moment) break;
        zone = e.zone;
    }
    return zone;
}

std::optional<double> DeliveryTiming::FirstMomentIn(Point zone) const {
    for (const Entry& e : entries_)
        // Entered and left within one step, it was never the ball's zone at any moment.
        if (e.zone == zone && ZoneAt(e.at) == zone) return e.at;
    return std::nullopt;
}

std::optional<double> DeliveryTiming::SixWindowStart() const { return FirstMomentIn(Point::Six); }

std::optional<double> DeliveryTiming::SixWindowEnd() const {
    std::optional<double> start = SixWindowStart();
    if (!start) return std::nullopt;
    // The strict comparison skips zones logged in the step that opened the window; with no later
    // zone, the stumps close it.
    for (const Entry& e : entries_)
        if (e.at > *start && e.zone != Point::Six) return e.at;
    return stumpsAt_;
}

std::optional<double> DeliveryTiming::OffsetMs() const {
    std::optional<double> start = SixWindowStart(), end = SixWindowEnd();
    if (!pressAt_ || !start || !end) return std::nullopt;
    // A window from 3.0 to 3.2 and a press at 3.05 give -50.
    return (*pressAt_ - (*start + *end) * 0.5) * 1000.0;
}

MissReason DeliveryTiming::ReasonOfOut(bool fastBall) const {
    if (pressAt_ && entries_.empty()) return MissReason::Early;
    // The check above guarantees an entry here. Early is settled first, so it holds on a fast ball
    // too.
    if (pressAt_ && *pressAt_ < entries_.front().at) return MissReason::Early;
    return fastBall ? MissReason::FastBall : pressAt_ ? MissReason::Late : MissReason::NoStroke;
}

const char* MissReasonName(MissReason cause) {
    switch (cause) {
        case MissReason::Early: return "early";
        case MissReason::Late: return "late";
        case MissReason::NoStroke: return "none";
        case MissReason::FastBall: return "fast";
    }
    return "none";
}

const char* MissReasonText(MissReason cause) {
    switch (cause) {
        case MissReason::Early: return "TOO EARLY";
        case MissReason::Late: return "TOO LATE";
        case MissReason::NoStroke: return "NO STROKE";
        case MissReason::FastBall: return "BOWLED BY A FAST BALL";
    }
    return "";
}

std::optional<Point> ZoneOfTag(const std::string& tag) {
    if (tag == "Point1") return Point::One;
    if (tag == "Point2") return Point::Two;
    if (tag == "Point3") return Point::Three;
    if (tag == "Point4") return Point::Four;
    if (tag == "Point6") return Point::Six;
    if (tag == "Point0") return Point::Zero;
    return std::nullopt;
}
