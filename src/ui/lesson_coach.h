#pragma once
// "How to bat": three deliveries in the nets that teach the press. The first comes at half speed
// with a "NOW" cue as the "6" window opens, the next two at full speed with only the timing strip.
// Each ball is bowled on the player's tap; a ball with no press comes again.
// SKIP leaves at once; either way the lesson is marked done (preference "lessonDone") and the
// menu follows, and the game no longer starts with it.
#include <functional>
#include <string>

#include "platform/scene.h"
#include "platform/ui.h"

class NetsTiming;

class LessonCoach : public engine::Behaviour {
public:
    static constexpr const char* kDoneKey = "lessonDone";
    static constexpr int kBalls = 3;
    static constexpr float kFirstBallScale = 0.5f;
    // Real seconds: before each ball, after each result, and before the menu at the end.
    static constexpr float kLeadIn = 1.2f;
    static constexpr float kResultHold = 2.2f;
    static constexpr float kFarewell = 2.5f;
    static constexpr const char* kTapToBowl = "Tap to bowl.";

    NetsTiming* nets = nullptr;
    // Bowls the next ball, as a colour control does.
    std::function<void()> bowl;
    // Whether the pitcher's ball is back in the hand, ready to bowl.
    std::function<bool()> ready;
    engine::Text* caption = nullptr;
    engine::SceneObject* cue = nullptr;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    // Ends the lesson now (marked done) and goes to the menu.
    void Skip();

    // Whether the game should open on the lesson: it has never been done or skipped.
    static bool Due(const engine::Prefs& prefs);
    int ball() const { return ball_; }
    // Whether the next ball waits for the player's tap.
    bool waitingForTap() const { return phase_ == Phase::LeadIn && !tapped_; }

private:
    enum class Phase { LeadIn, Bowled, Result, Farewell };
    void Finish();
    void Caption(const std::string& text);

    Phase phase_ = Phase::LeadIn;
    int ball_ = 0;
    // The nets' releases when this ball was bowled: until the next, the timing is the last ball's.
    int releasesAtBowl_ = 0;
    float wait_ = kLeadIn;
    bool tapped_ = false;
};
