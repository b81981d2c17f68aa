#pragma once
// What a new player needs to learn the press: once the ball has reached the stumps, a readout near
// the batter (the runs and how far the press was from the middle of the "6" window, "EARLY 84 ms",
// "PERFECT", "LATE 22 ms"; for an out, why) and a thin strip of this delivery's zones as coloured
// bands in time with a tick where the press fell. Both show for about a second, and only while the
// "Timing help" setting is on (on for a player's first three matches, then the player's choice).
// Only drawn: it reads the ball's timing record and changes nothing that plays.
#include <string>
#include <vector>

#include "core/delivery_timing.h"
#include "platform/scene.h"
#include "platform/ui.h"


class TimingFeedback : public engine::Behaviour {
public:
    static constexpr bool kDrawnOnly = true;

    // Preference: -1 (never chosen: on for the first matches), 0 off, 1 on.
    static constexpr const char* kHelpKey = "timingHelp";
    // Preference: matches begun while the help was on by default.
    static constexpr const char* kHelpMatchesKey = "timingHelpMatches";
    static constexpr int kDefaultHelpMatches = 3;
    // Scaled seconds the readout and the strip stay up.
    static constexpr float kShowSeconds = 1.2f;
    // Within this of the window's middle a press is "PERFECT", scaled ms.
    static constexpr double kPerfectMs = 15.0;
    // Bands the strip can draw: one per zone entered on the way to the stumps.
    static constexpr int kBands = 8;

    // What it reads, owned by the scene's batting: the delivery's timing record, the zone the
    // press took (Zero for none) and whether this is the over's fast ball (none in the nets).
    const DeliveryTiming* timing = nullptr;
    const Point* zone = nullptr;
    const bool* fastBall = nullptr;
    engine::Text* readout = nullptr;
    engine::SceneObject* strip = nullptr;
    std::vector<engine::Image*> bands;
    engine::Image* tick = nullptr;
    // A panel the feedback gives way to while it shows (the match's table between balls).
    const engine::SceneObject* coveredBy = nullptr;
    // Off in the nets, which are there to learn the press: shown always and no match counted.
    bool followsHelpSetting = true;
    // Strip width, reference pixels.
    float stripWidth = 640.0f;

    void Start() override;
    void Update() override;
    // Also after the frame's other updates, so a table shown this frame is never drawn under it.
    void LateUpdate() override;

    // Whether the help shows in the match about to start, counting it when on by default.
    static bool HelpOn(engine::Prefs& prefs, bool countMatch);
    // "EARLY 84 ms", "PERFECT", "LATE 22 ms".
    static std::string OffsetText(double offsetMs);
    // The whole readout of a delivery: "6  PERFECT", "4  EARLY 120 ms"; for an out how far off the
    // press was ("LATE 70 ms"), or with none, why ("NO STROKE").
    static std::string ReadoutText(Point zone, std::optional<double> offsetMs, std::optional<MissReason> reason);
    // The same readout written over `out`, which keeps its storage: showing it allocates nothing.
    static void WriteReadout(std::string& out, Point zone, std::optional<double> offsetMs,
                             std::optional<MissReason> reason);

private:
    void Show();
    // Hides the feedback, for this delivery, while `coveredBy` shows; whether it does.
    bool GiveWayToCover();
    void Hide();
    void DrawStrip(const DeliveryTiming& timing);

    bool enabled_ = true;
    bool counted_ = false;
    // The readout's text, room made at start ("BOWLED BY A FAST BALL" is past a short string's).
    std::string readoutText_;
    bool shown_ = false;
    bool done_ = false;
    // Whether the readout up was written with a press in the record.
    bool shownPress_ = false;
    float shownFor_ = 0.0f;
};
