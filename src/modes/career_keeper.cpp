/*
 * Gathers a match's delivery results into the lasting career record and writes it to disk. Awake
 * loads the record and makes the saver, Start subscribes to results, and the one that decides the
 * match adds the totals and marks the record unsaved. Update writes only while time is stopped,
 * and OnDestroy writes what is still pending.
 */
#include "modes/career_keeper.h"

#include "core/static_manager.h"
#include "modes/challenge_manager.h"
#include "modes/quick_match_manager.h"
#include "modes/tournament_keeper.h"
#include "platform/files.h"
#include "platform/time.h"

void CareerKeeper::Awake() {
    record = CareerRecord::Load(files(), log());
    saver_.emplace(files(), CareerRecord::Path(files()), "career");
}

void CareerKeeper::Start() {
    results_.Start(ResultStage::Watch, [this](const DeliveryResult& r) { TakeResult(r); });
}

void CareerKeeper::TakeResult(const DeliveryResult& result) {
    // Nothing here clears decided_, so one keeper counts one match and ignores later results.
    if (decided_) return;
    if (result.offsetMs) record.AddPress(*result.offsetMs);
    if (result.mode == kQuickMatch) {
        innings_.runs += result.runs;
        ++innings_.balls;
        if (result.runs == 4) ++fours_;
        if (result.runs == 6) ++sixes_;
    }
    // The mode's manager has heard the result first: the match is decided when it says so.
    if (StaticManager::isPaused != kMatchOver) return;
    decided_ = true;
    if (result.mode == kQuickMatch) {
        const QuickMatchManager* match = StaticManager::quickMatchManager;
        // Strictly more than the target wins: with a target of 50, 50 runs do not, 51 do.
        innings_.won = match && match->totalRun > match->targetRun;
        record.AddInnings(innings_, fours_, sixes_);
        // Winning a tournament's final (bracket match 0) crowns the side.
        if (innings_.won && StaticManager::tournamentMatch == 0) {
            const TournamentKeeper* keeper = object().GetComponent<TournamentKeeper>();
            if (keeper && keeper->run && keeper->run->status == TournamentRun::Status::Crowned) ++record.tournamentsWon;
        }
    } else if (const ChallengeManager* challenge = StaticManager::challengeManager) {
        if (challenge->CheckTarget() == ChallengeManager::kWon) ++record.challengesWon;
        if (const GoldenIndexList* stars = StaticManager::goldenIndexes.get()) {
            // Recounted from zero, so winning the same challenge again does not add its star
            // twice.
            record.stars = 0;
            for (int i = 0; i < ChallengeDb::kCount; ++i) record.stars += stars->Contains(i) ? 1 : 0;
        }
    }
    unsaved_ = true;
}

void CareerKeeper::Save() {
    // Cleared before the outcome is known; a failed write is retried through saver_->failed().
    unsaved_ = false;
    saver_->Save(record.ToJson().dump(1) + "\n");
}

void CareerKeeper::Update() {
    if (time().timeScale() != 0.0f) return;
    saver_->Settle(log());
    if (unsaved_ || saver_->failed()) Save();
}

void CareerKeeper::OnDestroy() {
    results_.End();
    // Awake creates the saver; without it there is nothing to write with.
    if (!saver_) return;
    if (unsaved_ || saver_->failed()) Save();
    saver_->Finish(log());
}
