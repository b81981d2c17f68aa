#pragma once
// The challenge mode: one over of the catalogue's chosen challenge. The delivery cycle reports
// every result here; after the last delivery the goal is judged, and a win is recorded at once
// and handed to the background writer in the next frame, which begins with time stopped, or at
// the scene's end, which waits until it is on disk.
#include <optional>
#include <vector>

#include "core/match_results.h"
#include "modes/challenge.h"
#include "modes/challenge_db.h"
#include "modes/save_system.h"
#include "modes/scorecard.h"
#include "platform/scene.h"

class ChallengeManager : public engine::Behaviour {
public:
    static constexpr int kWon = 1;
    static constexpr int kLost = -1;
    static constexpr int kUndecided = 0;

    ChallengeManager();
    void Awake() override;
    // Takes the chosen challenge, shows its text and waits for the first tap; from then on it
    // takes the match's delivery results, first of all their observers.
    void Start() override;
    // Stores a win, once time stands still; a save that failed is tried again then.
    void Update() override;
    // Stores a win not stored yet and waits for it: a scene change or the game's exit.
    void OnDestroy() override;

    // A challenge's result: the runs to HitPlayer, an out to OutPlayer.
    void TakeResult(const DeliveryResult& result);
    // A scoring delivery worth 1, 2, 3, 4 or 6 runs.
    void HitPlayer(int runPoint);
    void OutPlayer();
    // 1 won, -1 lost, 0 not decided yet; changes nothing.
    int CheckTarget() const;
    // The goal is met whatever the deliveries still to come bring: the challenge is judged after
    // its last delivery all the same, but the player can be told at once.
    bool GoalSecured() const;

    ChallengeDb challengeDb;
    Challenge currentChallenge;
    int totalRun = 0;
    // The runs of each delivery so far, 0 for an out.
    std::vector<int> balls;
    int outPlayerNum = 0;
    // The board: what the HUD draws after each delivery but the last.
    Scorecard scorecard;

private:
    // Judges after the last delivery; true when that ended the challenge.
    bool EndCheck();
    // Made in Awake, when the data directory is known. A win is saved in the next frame that
    // begins with time stopped: the frame that shows it is one of play.
    std::optional<ProgressKeeper> progress_;
    MatchResults::Subscription results_;
};
