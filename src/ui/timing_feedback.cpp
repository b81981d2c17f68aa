/*
 * Follows one delivery at a time from its timing record. While the approach runs, Update clears
 * the last feedback; once it has ended, Show writes the readout and draws the strip, and a timer
 * takes both down. shown_ says the feedback is up and done_ that its turn is over, which together
 * keep it from being shown again on each later frame. The static functions only build text or
 * settle the help setting, apart from any scene.
 */
#include "ui/timing_feedback.h"

#include <algorithm>
#include <cmath>

#include "platform/prefs.h"
#include "platform/time.h"

using namespace engine;

namespace {

Color BandColor(Point zone) {
    switch (zone) {
        case Point::One: return {0.45f, 0.55f, 0.70f, 1.0f};
        case Point::Two: return {0.40f, 0.62f, 0.85f, 1.0f};
        case Point::Three: return {0.30f, 0.70f, 0.90f, 1.0f};
        case Point::Four: return {0.20f, 0.80f, 0.55f, 1.0f};
        case Point::Six: return {1.00f, 0.80f, 0.15f, 1.0f};
        case Point::Zero: return {0.85f, 0.20f, 0.20f, 1.0f};
    }
    return {1, 1, 1, 1};
}

}  // namespace

// A stored choice of 0 or 1 wins and leaves the count alone. Otherwise counts of 0, 1 and 2 give
// help and, with countMatch, become 1, 2 and 3; a count of 3 gives none.
bool TimingFeedback::HelpOn(Prefs& prefs, bool countMatch) {
    const int chosen = prefs.GetInt(kHelpKey, -1);
    if (chosen == 0 || chosen == 1) return chosen == 1;
    const int matches = prefs.GetInt(kHelpMatchesKey, 0);
    if (matches >= kDefaultHelpMatches) return false;
    if (countMatch) prefs.SetInt(kHelpMatchesKey, matches + 1);
    return true;
}

std::string TimingFeedback::OffsetText(double offsetMs) {
    const long ms = std::lround(std::fabs(offsetMs));
    // Tested on the unrounded offset, so 15.0 is "PERFECT" while -15.3 reads "EARLY 15 ms".
    if (std::fabs(offsetMs) <= kPerfectMs) return "PERFECT";
    return std::string(offsetMs < 0.0 ? "EARLY " : "LATE ") + std::to_string(ms) + " ms";
}

std::string TimingFeedback::ReadoutText(Point zone, std::optional<double> offsetMs,
                                        std::optional<MissReason> reason) {
    std::string text;
    WriteReadout(text, zone, offsetMs, reason);
    return text;
}

void TimingFeedback::WriteReadout(std::string& out, Point zone, std::optional<double> offsetMs,
                                  std::optional<MissReason> reason) {
    out.clear();
    // The banner above says "OUT" and why; under the batter, how far off the press was.
    if (zone == Point::Zero) {
        // A press that was made outranks the reason, which is used only when there is no offset.
        if (offsetMs)
            out += OffsetText(*offsetMs);
        else
            out += reason ? MissReasonText(*reason) : "OUT";
        return;
    }
    out += std::to_string(RunsOf(zone));
    if (offsetMs) {
        out += "  ";
        out += OffsetText(*offsetMs);
    }
}

void TimingFeedback::Start() {
    readoutText_.reserve(engine::Text::kReservedLength);
    Hide();
}

void TimingFeedback::Update() {
    // Counted on the first frame of play, so a scene only built (a test, the simulator) counts none.
    if (!counted_) {
        counted_ = true;
        enabled_ = !followsHelpSetting || HelpOn(prefs(), true);
    }
    if (!timing || !zone || !enabled_) return;
    if (!timing->approachEnded()) {
        // A new delivery: the last one's feedback goes, and this one's waits for the stumps.
        if (shown_ || done_) Hide();
        done_ = false;
        return;
    }
    // A press after the stumps (too late) comes after the readout went up: it now says so.
    if (GiveWayToCover()) return;
    // The first test shows the feedback once per delivery. The second writes it again when a press
    // has joined the record since, even if the readout had already timed out, and Show restarts
    // the timer.
    if ((!shown_ && !done_) || (shownPress_ != timing->pressAt().has_value())) Show();
    if (shown_) {
        // Real seconds: the match clock stands still once the delivery is over.
        shownFor_ += time().unscaledDeltaTime();
        if (shownFor_ >= kShowSeconds) {
            Hide();
            done_ = true;
        }
    }
}

void TimingFeedback::LateUpdate() { GiveWayToCover(); }

bool TimingFeedback::GiveWayToCover() {
    if (!coveredBy || !coveredBy->activeInHierarchy()) return false;
    if (shown_) Hide();
    done_ = true;
    return true;
}

// Dereferences zone and timing unchecked, so it may run only after Update has tested both.
void TimingFeedback::Show() {
    const Point taken = *zone;
    std::optional<MissReason> reason;
    if (taken == Point::Zero) reason = timing->ReasonOfOut(fastBall && *fastBall);
    if (readout) {
        WriteReadout(readoutText_, taken, timing->OffsetMs(), reason);
        readout->SetText(readoutText_);
        readout->SetColor(taken == Point::Zero ? Color{1.0f, 0.35f, 0.3f, 1.0f}
                          : taken == Point::Six ? Color{1.0f, 0.85f, 0.2f, 1.0f}
                                                : Color{1, 1, 1, 1});
        readout->object().SetActive(true);
    }
    DrawStrip(*timing);
    // Remembered so that Update can tell when a later press makes this readout stale.
    shownPress_ = timing->pressAt().has_value();
    shown_ = true;
    shownFor_ = 0.0f;
}

void TimingFeedback::DrawStrip(const DeliveryTiming& timing) {
    if (!strip) return;
    const auto& entries = timing.entries();
    if (entries.empty() || !timing.stumpsAt()) {
        strip->SetActive(false);
        return;
    }
    // From a little before the first zone to the stumps, so an early press still shows.
    const double from = entries.front().at - 0.12, to = *timing.stumpsAt() + 0.03;
    // Maps a time to a distance along the strip, pinning times outside the span to its ends. With
    // from 0.88, to 1.53 and a width of 640, a press at 1.2 lands near 315.
    auto x = [&](double t) { return static_cast<float>((std::clamp(t, from, to) - from) / (to - from)) * stripWidth; };
    std::size_t used = 0;
    for (std::size_t i = 0; i < entries.size() && used < bands.size(); ++i) {
        // A zone lasts until the next one is entered, and the last one until the stumps.
        const double end = i + 1 < entries.size() ? entries[i + 1].at : *timing.stumpsAt();
        // A zone with no length takes up no band, which is why used counts apart from i.
        if (end <= entries[i].at) continue;
        Image* band = bands[used++];
        RectTransform* rect = band->object().GetComponent<RectTransform>();
        rect->def().offset.x = x(entries[i].at);
        rect->def().size.x = std::max(2.0f, x(end) - x(entries[i].at));
        band->SetColor(BandColor(entries[i].zone));
        band->object().SetActive(true);
    }
    // Bands left over from a delivery with more zones would otherwise stay lit.
    for (; used < bands.size(); ++used) bands[used]->object().SetActive(false);
    if (tick) {
        tick->object().SetActive(timing.pressAt().has_value());
        if (timing.pressAt()) tick->object().GetComponent<RectTransform>()->def().offset.x = x(*timing.pressAt()) - 3.0f;
    }
    strip->SetActive(true);
}

// Leaves done_ to the caller: set when the time is up, cleared for a new delivery.
void TimingFeedback::Hide() {
    shown_ = false;
    if (readout) readout->object().SetActive(false);
    if (strip) strip->SetActive(false);
}
