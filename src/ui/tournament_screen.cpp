/*
 * Shows the saved tournament either as a choice of sides or as a bracket, and turns button presses
 * into changes to the saved run. Refresh is the one place that replaces the cached run_, so Begin
 * and StartOver change the stored file first and then call Refresh to read it back. PlayNext works
 * from that cached run: it hands the match index and seed over through StaticManager, then asks
 * the menu to load the game.
 */
#include "ui/tournament_screen.h"

#include "core/static_manager.h"
#include "modes/match_code.h"
#include "modes/team_db.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "ui/menu_manager.h"

using namespace engine;

namespace {

constexpr Color kThrough{0.98f, 0.76f, 0.18f, 1.0f};
constexpr Color kOut{0.55f, 0.6f, 0.7f, 1.0f};
constexpr Color kWaiting{1.0f, 1.0f, 1.0f, 1.0f};

void Write(SceneObject* node, const std::string& text, Color color) {
    Text* label = node ? node->GetComponent<Text>() : nullptr;
    if (!label) return;
    label->SetText(text);
    label->SetColor(color);
}

}  // namespace

std::string TournamentScreen::StatusLine(const TournamentRun& run) {
    const TeamDb db;
    auto name = [&](int t) { return t < 0 ? std::string("?") : db.teams[static_cast<std::size_t>(t)].teamName; };
    if (run.status == TournamentRun::Status::Crowned) return name(run.side) + " WIN THE TOURNAMENT!";
    // Match 0 decides the champions; a winner below zero would read as "?".
    if (run.status == TournamentRun::Status::Lost)
        return "KNOCKED OUT. CHAMPIONS: " + name(run.matches[0].winner);
    // Crowned and Lost have returned by now, so the index is looked up for a run still in play.
    const int next = run.NextPlayerMatch();
    const TournamentMatch& m = run.matches[static_cast<std::size_t>(next)];
    return std::string(TournamentRun::RoundName(m.round)) + ": v " + name(run.OpponentIn(next)) + ", chase " +
           std::to_string(m.target) + "   " + run.CodeOf(next);
}

void TournamentScreen::Refresh() {
    run_ = TournamentRun::Load(files(), log());
    chooser->SetActive(!run_);
    bracket->SetActive(run_.has_value());
    if (!run_) return;
    const TeamDb db;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const TournamentMatch& m = run_->matches[i];
        for (std::size_t k = 0; k < 2; ++k) {
            SceneObject* line = boxes[i]->Find("Team" + std::to_string(k));
            if (k >= m.teams.size()) {
                Write(line, "...", kOut);
                continue;
            }
            const int t = m.teams[k];
            std::string text = db.teams[static_cast<std::size_t>(t)].teamName;
            if (t == run_->side) text = "> " + text;
            // A negative winner means the match is undecided. With winner 3, team 3 takes kThrough
            // and its opponent kOut.
            Write(line, text, m.winner < 0 ? kWaiting : m.winner == t ? kThrough : kOut);
        }
    }
    Write(status, StatusLine(*run_), kThrough);
    const bool playing = run_->status == TournamentRun::Status::Playing;
    playButton->SetActive(playing);
    newButton->SetActive(!playing);
}

void TournamentScreen::Begin(int side) {
    TournamentRun run = TournamentRun::Draw(ClockMatchSeed(), side);
    run.Save(files(), log());
    Refresh();
}

void TournamentScreen::PlayNext() {
    if (!run_ || run_->status != TournamentRun::Status::Playing) return;
    const int next = run_->NextPlayerMatch();
    // Both values are set before LoadGame, so they are in place when the game starts.
    StaticManager::tournamentMatch = next;
    StaticManager::nextMatchSeed = run_->matches[static_cast<std::size_t>(next)].seed;
    menu->LoadGame(TeamDb().teams[static_cast<std::size_t>(run_->side)].teamName);
}

void TournamentScreen::StartOver() {
    files().Remove(TournamentRun::Path(files()));
    Refresh();
}
