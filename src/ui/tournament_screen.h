#pragma once
// The TOURNAMENT screen. With no tournament being played it offers the eight sides; a side's
// button draws a new bracket from the clock and saves it. With one, it shows the bracket: every
// round, who went through, the player's side picked out, and below it the next match (opponent,
// target, code) with PLAY, or the end of the run with NEW TOURNAMENT.
#include <array>
#include <optional>
#include <string>

#include "modes/tournament_run.h"
#include "platform/scene.h"

class MenuManager;

class TournamentScreen : public engine::Behaviour {
public:
    // The two faces of the screen, one shown at a time.
    engine::SceneObject* chooser = nullptr;
    engine::SceneObject* bracket = nullptr;
    // Under `bracket`: a box per bracket match (index as in TournamentRun), each with the children
    // "Team0" and "Team1" (labels); the status line; PLAY and NEW TOURNAMENT.
    std::array<engine::SceneObject*, 5> boxes{};
    engine::SceneObject* status = nullptr;
    engine::SceneObject* playButton = nullptr;
    engine::SceneObject* newButton = nullptr;
    MenuManager* menu = nullptr;

    // Reads the saved run and shows the face that fits.
    void Refresh();
    // A new tournament with roster side `side`, drawn from the clock.
    void Begin(int side);
    // Starts the player's next match.
    void PlayNext();
    // Forgets a finished run and offers the sides again.
    void StartOver();

    // The next-match line: "NEXT: v Coral Sharks, chase 55  (QFEW-28V7)".
    static std::string StatusLine(const TournamentRun& run);

private:
    std::optional<TournamentRun> run_;
};
