#include "modes/quick_match_manager.h"

#include "core/static_manager.h"
#include "modes/match_code.h"
#include "modes/match_stops.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/time.h"

using namespace engine;

namespace {

// The tenth out ends the innings; it arrives with nine outs already counted.
constexpr int kLastWicket = 9;

// "Wicket hit by A.Beta Gamma" for the bowler "Alpha Beta Gamma": the initial of the first word,
// then the remaining words as they stand.
// Written into `out`, which keeps its storage from one out to the next.
void WriteOutCaption(const std::string& bowlerName, int reason, std::string& out) {
    out.assign(reason == 1 ? "Bowled by" : "Wicket hit by");
    out += ' ';
    out.append(bowlerName, 0, 1);
    out += '.';
    std::size_t space = bowlerName.find(' ');
    if (space != std::string::npos) out.append(bowlerName, space + 1, std::string::npos);
}

}  // namespace

std::string QuickMatchManager::OversLabel(int targetRun) {
    if (targetRun < 50) return "(5)";
    if (targetRun < 70) return "(7)";
    return "(10)";
}

void QuickMatchManager::Awake() {
    StaticManager::quickMatchManager = this;
    StaticManager::scorecard = &scorecard;
    if (StaticManager::nextMatchSeed) {
        matchSeed = StaticManager::nextMatchSeed;
        StaticManager::nextMatchSeed.reset();
    } else if (StaticManager::freshMatchSeed) {
        matchSeed = StaticManager::freshMatchSeed();
    }
    // Before anything of the scene draws, so a seed replays the same opponent, target and balls.
    if (matchSeed) random().Seed(*matchSeed);
    caption_.reserve(kCaptionCapacity);
}

void QuickMatchManager::DrawOpponentAndTarget(engine::Random& random, const TeamDb& teamDb, const Team& batting,
                                              const Team*& bowler, int& target) {
    const int teamCount = static_cast<int>(teamDb.teams.size());
    do {
        bowler = &teamDb.teams[static_cast<std::size_t>(random.Range(0, teamCount))];
    } while (bowler->teamName == batting.teamName);
    target = 5 * random.Range(8, 20);
}

std::string QuickMatchManager::MatchCodeText() const {
    const std::size_t side = static_cast<std::size_t>(currentTeam - teamDb.teams.data());
    if (!matchSeed || !currentTeam || side >= teamDb.teams.size()) return "";
    MatchCode code;
    code.seed = *matchSeed;
    code.side = static_cast<int>(side);
    return code.Text();
}

void QuickMatchManager::OnDestroy() {
    results_.End();
    StaticManager::ClearSlot<const Scorecard>(StaticManager::scorecard, &scorecard);
    StaticManager::ClearSlot(StaticManager::quickMatchManager, this);
}

void QuickMatchManager::Start() {
    StaticManager::StartMatch(kQuickMatch);

    // An empty name is part of every name but names no side.
    const std::string& chosen = StaticManager::selectedTeam;
    currentTeam = chosen.empty() ? nullptr : teamDb.FindContaining(chosen);
    if (!currentTeam) {
        currentTeam = &teamDb.teams.front();
        log().Warning("no team is named like \"" + chosen + "\"; batting with " + currentTeam->teamName);
        // The scoreboard shows the chosen name: make it the side that bats, not the typed one.
        StaticManager::selectedTeam = currentTeam->teamName;
    }
    DrawOpponentAndTarget(random(), teamDb, *currentTeam, bowlerTeam, targetRun);

    scorecard.StartInnings(StaticManager::selectedTeam, bowlerTeam->teamName, targetRun, OversLabel(targetRun),
                           {currentTeam->players.begin(), currentTeam->players.end()}, bowlerTeam->players[0]);

    time().SetTimeScale(0.0f);
    results_.Start(ResultStage::Mode, [this](const DeliveryResult& r) { TakeResult(r); });
}

void QuickMatchManager::TakeResult(const DeliveryResult& result) {
    if (result.mode != kQuickMatch) return;
    if (result.out) OutPlayer(0);
    else HitPlayer(result.runs);
}

void QuickMatchManager::HitPlayer(int runPoint) {
    ++reports;
    totalRun += runPoint;
    // Equalling the target is not enough; the winning delivery is neither counted nor shown.
    if (totalRun > targetRun) {
        match_stops::EndMatch(time(), scorecard, Scorecard::Verdict::Won);
        return;
    }
    ++StaticManager::numOfPlayedBalls;
    scorecard.Score(runPoint);
    OverEnd();
    match_stops::WaitForTap(time());
}

void QuickMatchManager::OutPlayer(int reason) {
    ++reports;
    // The tenth out ends the innings at once; the scoreboard keeps showing nine.
    if (outPlayerNum >= kLastWicket) {
        match_stops::EndMatch(time(), scorecard, Scorecard::Verdict::Lost);
        return;
    }
    ++StaticManager::numOfPlayedBalls;
    // Built before the over-end step, so the sixth ball names the bowler who bowled it.
    WriteOutCaption(bowlerTeam->players[static_cast<std::size_t>(currentBowlerIndex)], reason, caption_);
    ++outPlayerNum;
    scorecard.Dismiss(caption_);
    OverEnd();
    match_stops::WaitForTap(time());
}

void QuickMatchManager::OverEnd() {
    if (StaticManager::numOfPlayedBalls % 6 != 0) return;
    // Eleven bowlers, then the first one again: the slot is the over index mod 11.
    currentBowlerIndex = (currentBowlerIndex + 1) % Team::kPlayers;
    scorecard.NewOver(bowlerTeam->players[static_cast<std::size_t>(currentBowlerIndex)]);
}

