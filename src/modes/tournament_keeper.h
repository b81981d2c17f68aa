#pragma once
// In a quick match that plays a tournament's match (StaticManager::tournamentMatch), records its
// result in the saved tournament when the match is decided, and saves the run through the
// background writer in the next frame with time stopped, or at the scene's end, which waits until
// it is on disk. A match that is not the saved run's next one (another seed, a run replaced
// meanwhile) changes nothing.
#include <optional>

#include "core/match_results.h"
#include "modes/tournament_run.h"
#include "platform/file_saver.h"
#include "platform/scene.h"

class TournamentKeeper : public engine::Behaviour {
public:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void TakeResult(const DeliveryResult& result);

    // The run as it stands; none outside a tournament match.
    std::optional<TournamentRun> run;

private:
    void Save();
    int match_ = -1;
    bool unsaved_ = false;
    std::optional<engine::FileSaver> saver_;
    MatchResults::Subscription results_;
};
