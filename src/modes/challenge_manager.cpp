#include "modes/challenge_manager.h"

#include <algorithm>

#include "core/static_manager.h"
#include "modes/match_stops.h"
#include "modes/save_system.h"
#include "platform/log.h"
#include "platform/time.h"

using namespace engine;

// The first entry fills currentChallenge until Start picks the chosen one. challengeDb has to stay
// declared before currentChallenge, or this would read a catalogue not built yet.
ChallengeManager::ChallengeManager() : currentChallenge(challengeDb.challenges.front()) {}

void ChallengeManager::Awake() {
    StaticManager::challengeManager = this;
    StaticManager::scorecard = &scorecard;
    progress_.emplace(files());
}

void ChallengeManager::OnDestroy() {
    results_.End();
    StaticManager::ClearSlot<const Scorecard>(StaticManager::scorecard, &scorecard);
    // A failed save is logged by the saver; the win stays in memory for the next chance.
    if (progress_) progress_->Finish(log());
    StaticManager::ClearSlot(StaticManager::challengeManager, this);
}

void ChallengeManager::Update() {
    if (time().timeScale() != 0.0f) return;
    progress_->AtQuietMoment(log());
}

void ChallengeManager::Start() {
    StaticManager::StartMatch(kChallenge);
    if (!ChallengeDb::IsIndex(StaticManager::selectedChallengeIndex)) {
        // Playing and storing an index outside the catalogue would leave an unreadable record.
        log().Warning("there is no challenge " + std::to_string(StaticManager::selectedChallengeIndex) +
                      "; playing challenge 0");
        StaticManager::selectedChallengeIndex = 0;
    }
    currentChallenge =
        challengeDb.challenges[static_cast<std::size_t>(StaticManager::selectedChallengeIndex)];
    // Reached without the menu, a win must still add to what is stored rather than replace it.
    if (!StaticManager::goldenIndexes) SaveSystem::LoadChallengeIndex(files(), log());
    // Room for the over and for a win, so the deliveries allocate nothing.
    balls.reserve(static_cast<std::size_t>(currentChallenge.inBallNumber));
    StaticManager::goldenIndexes->Reserve(StaticManager::goldenIndexes->Count() + 1);
    scorecard.StartChallenge(currentChallenge.targetStr);
    time().SetTimeScale(0.0f);
    results_.Start(ResultStage::Mode, [this](const DeliveryResult& r) { TakeResult(r); });
}

void ChallengeManager::TakeResult(const DeliveryResult& result) {
    if (result.mode != kChallenge) return;
    if (result.out) OutPlayer();
    else HitPlayer(result.runs);
}

void ChallengeManager::HitPlayer(int runPoint) {
    totalRun += runPoint;
    ++StaticManager::numOfPlayedBalls;
    balls.push_back(runPoint);
    // The last delivery's result goes on no board: the end panel takes its place.
    if (EndCheck()) return;
    scorecard.Score(runPoint);
    if (GoalSecured()) scorecard.MarkGoalMet();
    match_stops::WaitForTap(time());
}

void ChallengeManager::OutPlayer() {
    ++outPlayerNum;
    ++StaticManager::numOfPlayedBalls;
    balls.push_back(0);
    if (EndCheck()) return;
    scorecard.Dismiss("");
    if (GoalSecured()) scorecard.MarkGoalMet();
    match_stops::WaitForTap(time());
}

int ChallengeManager::CheckTarget() const {
    const Challenge& c = currentChallenge;
    // Too many outs already count as lost in mid-over, but EndCheck asks only after the last
    // delivery, so the over is played out.
    if (outPlayerNum > c.allowedOut) return kLost;
    if (StaticManager::numOfPlayedBalls != c.inBallNumber) return kUndecided;
    switch (c.challengeMode) {
        case Challenges::NumPoint:
            // Counts must match exactly: {4, 2, 6, 2} is won by 4, 4, 6, 6, 1, 0 but lost by 4, 4,
            // 4, 6, 6, 0, which has a 4 too many.
            for (std::size_t i = 0; i + 1 < c.target.size(); i += 2) {
                auto count = std::count(balls.begin(), balls.end(), c.target[i]);
                if (count != c.target[i + 1]) return kLost;
            }
            return kWon;
        case Challenges::TargetRun:
            // Strictly more: against a target of 30, 30 runs lose and 31 win.
            return totalRun > c.target.front() ? kWon : kLost;
        case Challenges::BallPoint:
            for (int k = 0; k < c.inBallNumber; ++k) {
                const int want = c.target[static_cast<std::size_t>(k)];
                if (want == 0) continue;
                if (static_cast<std::size_t>(k) >= balls.size() || balls[static_cast<std::size_t>(k)] != want)
                    return kLost;
            }
            return kWon;
        case Challenges::ExactTargetRun:
            return totalRun == c.target.front() ? kWon : kLost;
    }
    return kUndecided;
}

// Where no out is allowed this stays false as long as a delivery is left, so only challenges with
// room for outs can be announced early.
bool ChallengeManager::GoalSecured() const {
    const Challenge& c = currentChallenge;
    const int left = c.inBallNumber - StaticManager::numOfPlayedBalls;
    if (left <= 0) return false;
    // Every delivery still to come could be an out.
    if (outPlayerNum + left > c.allowedOut) return false;
    switch (c.challengeMode) {
        case Challenges::TargetRun:
            // Runs only ever add up.
            return totalRun > c.target.front();
        case Challenges::BallPoint:
            for (int k = 0; k < c.inBallNumber; ++k) {
                const int want = c.target[static_cast<std::size_t>(k)];
                if (want == 0) continue;
                // A wanted delivery not bowled yet blocks the goal as well: {0, 6, 0, 0, 6, 0} is
                // secured after the fifth ball at the earliest.
                if (static_cast<std::size_t>(k) >= balls.size() || balls[static_cast<std::size_t>(k)] != want)
                    return false;
            }
            return true;
        case Challenges::NumPoint:
        case Challenges::ExactTargetRun:
            // One more scoring delivery can always change a count or the exact total.
            return false;
    }
    return false;
}

bool ChallengeManager::EndCheck() {
    if (StaticManager::numOfPlayedBalls != currentChallenge.inBallNumber) return false;
    const int verdict = CheckTarget();
    if (verdict == kUndecided) return false;
    match_stops::EndMatch(time(), scorecard, verdict == kWon ? Scorecard::Verdict::Won : Scorecard::Verdict::Lost);
    if (verdict == kWon) {
        StaticManager::goldenIndexes->Add(StaticManager::selectedChallengeIndex);
    }
    return true;
}
