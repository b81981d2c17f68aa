#pragma once
// The quick match: one innings in which the player's side chases the target of a computer side
// drawn from the roster. The delivery cycle reports every result here; between deliveries the
// game stands frozen until the player's tap.
#include <optional>
#include <string>

#include "core/match_results.h"
#include "modes/scorecard.h"
#include "modes/team.h"
#include "modes/team_db.h"
#include "platform/scene.h"

namespace engine {
class Random;
}

class QuickMatchManager : public engine::Behaviour {
public:
    void Awake() override;
    // Picks the sides and the target, fills the scoreboard and waits for the first tap; from then
    // on it takes the match's delivery results, first of all their observers.
    void Start() override;
    void OnDestroy() override;

    // A quick match's result: the runs to HitPlayer, an out to OutPlayer.
    void TakeResult(const DeliveryResult& result);

    // A scoring delivery worth 1, 2, 3, 4 or 6 runs.
    void HitPlayer(int runPoint);
    // A dismissal; `reason` 1 reads "Bowled by", any other "Wicket hit by".
    void OutPlayer(int reason);

    // The opposing side and its total, the first draws of a match: a match seed's first numbers
    // decide them, which is what lets a tournament pick seeds that give the matches it wants.
    static void DrawOpponentAndTarget(engine::Random& random, const TeamDb& teamDb, const Team& batting,
                                      const Team*& bowler, int& target);

    // The overs label shown beside the target: "(5)", "(7)" or "(10)".
    static std::string OversLabel(int targetRun);

    TeamDb teamDb;
    // Both point into `teamDb` (or at a side the owner keeps alive).
    const Team* currentTeam = nullptr;
    const Team* bowlerTeam = nullptr;
    // Slot of the current over's bowler; after the 11th over the rotation starts again at slot 0.
    int currentBowlerIndex = 0;
    int outPlayerNum = 0;
    int totalRun = 0;
    int targetRun = 0;
    // The board: what the HUD draws after each counted delivery.
    Scorecard scorecard;

    // The seed the match was started from (see StaticManager::nextMatchSeed); none when it
    // played on from the random numbers as they stood.
    std::optional<unsigned> matchSeed;
    // The match's code, "" without a seed.
    std::string MatchCodeText() const;

    // Results received, every call counted, the one that ends the match too.
    int reports = 0;

private:
    void OverEnd();
    MatchResults::Subscription results_;
    // Room for any roster bowler's caption, set aside at load rather than at an out.
    static constexpr std::size_t kCaptionCapacity = 64;
    std::string caption_;
};
