#include "ui/lesson_coach.h"

#include "core/nets_timing.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/time.h"

using namespace engine;

bool LessonCoach::Due(const Prefs& prefs) { return prefs.GetInt(kDoneKey, 0) == 0; }

void LessonCoach::Start() {
    if (cue) cue->SetActive(false);
    Caption(std::string("Ball 1 of 3, at half speed: press HIT when NOW shows. ") + kTapToBowl);
}

void LessonCoach::OnDestroy() {
    // The pace is the whole game's: the half-speed ball must not outlive the lesson.
    time().SetTimeScale(1.0f);
}

void LessonCoach::Caption(const std::string& text) {
    if (caption) caption->SetText(text);
}

void LessonCoach::Update() {
    if (!nets) return;
    // Real time: the first ball slows the game's clock.
    const float dt = time().unscaledDeltaTime();
    switch (phase_) {
        case Phase::LeadIn:
            // Each ball waits for the player's tap (anywhere, a HIT button or a key as well), as a
            // match does: the lesson never bowls at someone still reading it.
            if (input().GetPrimaryDown() || input().GetPrimaryDownOnWidget()) tapped_ = true;
            wait_ -= dt;
            if (!tapped_ || wait_ > 0.0f || (ready && !ready())) return;
            tapped_ = false;
            time().SetTimeScale(ball_ == 0 ? kFirstBallScale : 1.0f);
            releasesAtBowl_ = nets->releases();
            if (bowl) bowl();
            phase_ = Phase::Bowled;
            return;
        case Phase::Bowled: {
            // Still in the hand: the record is the last ball's, whose approach has ended.
            if (nets->releases() == releasesAtBowl_) return;
            const DeliveryTiming& t = nets->timing;
            // The cue lights as the "6" window opens and goes once the ball is past it or pressed.
            const bool open = ball_ == 0 && t.SixWindowStart() && !t.pressAt() && !t.SixWindowEnd();
            if (cue) cue->SetActive(open);
            if (!t.approachEnded()) return;
            if (cue) cue->SetActive(false);
            phase_ = Phase::Result;
            wait_ = kResultHold;
            return;
        }
        case Phase::Result:
            wait_ -= dt;
            if (wait_ > 0.0f) return;
            // A ball left without a press teaches nothing: it comes again, so a player still
            // reading the caption (or away) never has the lesson run past and count as done.
            if (!nets->timing.pressAt()) {
                Caption(std::string(ball_ == 0 ? "No press that time. Again at half speed: press HIT when NOW shows. "
                                               : "No press that time. Again: press as the ball reaches the yellow band. ") +
                        kTapToBowl);
                phase_ = Phase::LeadIn;
                wait_ = kLeadIn;
                return;
            }
            if (++ball_ >= kBalls) {
                Finish();
                return;
            }
            Caption(std::string(ball_ == 1 ? "Ball 2 of 3, full speed: no cue now. The strip shows where you pressed. "
                                           : "Ball 3 of 3: once more, press as the ball reaches the yellow band. ") +
                    kTapToBowl);
            phase_ = Phase::LeadIn;
            wait_ = kLeadIn;
            return;
        case Phase::Farewell:
            wait_ -= dt;
            if (wait_ <= 0.0f) context().scenes->LoadScene("Menu");
            return;
    }
}

void LessonCoach::Finish() {
    prefs().SetInt(kDoneKey, 1);
    time().SetTimeScale(1.0f);
    Caption("That is the press. In a match, the same timing scores the six.");
    phase_ = Phase::Farewell;
    wait_ = kFarewell;
}

void LessonCoach::Skip() {
    prefs().SetInt(kDoneKey, 1);
    time().SetTimeScale(1.0f);
    context().scenes->LoadScene("Menu");
}
