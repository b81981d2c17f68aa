/*
 * Carries one match's result from the delivery callback to disk. `match_` is the bracket position
 * still waiting for a result, and `unsaved_` marks a recorded one not yet handed to the writer.
 * Start sets up the saver and the subscription only once the match is known to be the saved run's
 * next, so Update and OnDestroy take an empty `saver_` to mean there is nothing to keep.
 */
#include "modes/tournament_keeper.h"

#include "core/static_manager.h"
#include "modes/quick_match_manager.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/time.h"

void TournamentKeeper::Start() {
    const int index = StaticManager::tournamentMatch;
    const QuickMatchManager* match = StaticManager::quickMatchManager;
    if (index < 0 || !match || !match->matchSeed) return;
    run = TournamentRun::Load(files(), log());
    // The seed is looked up only after the index has matched NextPlayerMatch, which keeps it
    // inside the bracket.
    if (!run || run->NextPlayerMatch() != index ||
        run->matches[static_cast<std::size_t>(index)].seed != *match->matchSeed) {
        log().Warning("tournament: this match is not the saved tournament's next one; it counts as a quick match");
        run.reset();
        return;
    }
    match_ = index;
    saver_.emplace(files(), TournamentRun::Path(files()), "tournament");
    results_.Start(ResultStage::Watch, [this](const DeliveryResult& r) { TakeResult(r); });
}

void TournamentKeeper::TakeResult(const DeliveryResult&) {
    if (match_ < 0 || StaticManager::isPaused != kMatchOver) return;
    const QuickMatchManager* match = StaticManager::quickMatchManager;
    run->RecordPlayerMatch(match_, match->totalRun, match->totalRun > match->targetRun);
    // Later results find no match waiting, so the winner moves on only once.
    match_ = -1;
    unsaved_ = true;
}

void TournamentKeeper::Save() {
    unsaved_ = false;
    saver_->Save(run->ToJson().dump(1) + "\n");
}

void TournamentKeeper::Update() {
    if (!saver_ || time().timeScale() != 0.0f) return;
    saver_->Settle(log());
    if (unsaved_ || saver_->failed()) Save();
}

void TournamentKeeper::OnDestroy() {
    // Ending the subscription first means no result can arrive after the last save.
    results_.End();
    if (!saver_) return;
    if (unsaved_ || saver_->failed()) Save();
    saver_->Finish(log());
}
