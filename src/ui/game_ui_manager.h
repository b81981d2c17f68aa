#pragma once
// The in-match HUD of both match scenes. It keeps no score of its own: it draws the match's
// Scorecard whenever that changes, and shows the panels of the match flow (the table while it waits
// for a tap, the end panel once the match is decided). It also pops up each delivery's result,
// turns the player's tap into the next delivery and runs the pause, continue and quit controls.
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/static_manager.h"
#include "modes/scorecard.h"
#include "platform/scene.h"
#include "platform/ui.h"

class AdsManager;

class GameUIManager : public engine::Behaviour {
public:
    void Awake() override;
    void Start() override;
    // The tap handler: only a press on empty space is a tap, one on a control is the control's.
    void Update() override;
    // Follows the match, after the frame's timed calls that bring results: draws the card when it
    // changed and shows the panels of the flow. The pause control is offered only while a delivery
    // runs: anywhere else it would do nothing.
    void LateUpdate() override;
    void OnDestroy() override;

    // The result pop-up: runs in green, or "OUT" in red for 0.
    void ShowScore(int score);

    // Writes every label of the card that changed: the batting card, the totals, overs and rate,
    // the batters at the crease, the bowler and the ball boxes, or the challenge's panel.
    void DrawScorecard(const Scorecard& card);

    void PauseGame();
    void ContinueGame();
    void QuitGame();
    // The end panel's ways on. The same match again: a quick match on its own code (the same
    // opponent and target), a challenge by its index. And after a won challenge, the next one.
    // Like the menu's own choices, neither spends a ball.
    void PlayAgain();
    void NextChallenge();
    // The table's way out between deliveries: the leave prompt asks first (with none in the
    // scene it leaves at once); staying closes it and the table waits for its tap again.
    void AskToLeave();
    void StayInMatch();

    engine::SceneObject* table = nullptr;
    engine::Text* tableTeamNameText = nullptr;
    std::vector<engine::SceneObject*> playersInTable;
    engine::Text* runsPointText = nullptr;
    engine::Text* outNumText = nullptr;
    engine::SceneObject* topLeftUI = nullptr;
    engine::Text* ChallengeTargetText = nullptr;
    engine::SceneObject* topRightUI = nullptr;
    std::vector<engine::Text*> balls;
    engine::SceneObject* pauseMenu = nullptr;
    engine::SceneObject* gameOverMenu = nullptr;
    engine::SceneObject* hitButtons = nullptr;
    engine::SceneObject* scoreUI = nullptr;
    engine::Text* scoreUIText = nullptr;
    // Across the top with the pop-up: "SIX!", "FOUR!", or "OUT" and why.
    engine::Text* banner = nullptr;
    // The pause control, shown only while a delivery runs.
    engine::SceneObject* pauseButton = nullptr;
    engine::SceneObject* leavePrompt = nullptr;
    // On the end panel: offered unless the match is a tournament's (its bracket plays each match
    // once), and after a won challenge that has a next one.
    engine::SceneObject* playAgainButton = nullptr;
    engine::SceneObject* nextChallengeButton = nullptr;
    ::AdsManager* AdsManager = nullptr;
    // Set after an update that asked for an interstitial; the next update skips its turn.
    bool ads = false;

private:
    void ShowBanner(int score);
    void DrawInnings(const Scorecard& card);
    void DrawChallenge(const Scorecard& card);
    void DrawOvers(const Scorecard& card);
    void DrawBoxes(const Scorecard& card);
    // A dismissed batter's row turns red and the incoming batter's row, two below, takes the
    // colour it had at the crease.
    void PaintDismissals(const Scorecard& card);
    void ShowWaitingPanels();
    void ShowEndPanel(const Scorecard* card);
    // The end panel's buttons that apply, side by side and centred on the panel.
    void OfferWaysOn(Scorecard::Verdict verdict);
    // Leaves the match for `scene` at normal speed.
    void LeaveFor(const std::string& scene);
    void AlternateInterstitial();

    // A label the scene lacks is a fault of the scene. It is logged once and left out, so the
    // report that wanted it still completes and the match goes on.
    void ReportMissing(const std::string& what);
    // The label at `path` under `root`, or null.
    engine::Text* LabelAt(engine::SceneObject* root, std::string_view path);
    void SetLabel(engine::SceneObject* root, std::string_view path, std::string_view text);
    static void SetText(engine::Text& label, std::string_view text);
    // A label field, or null when the scene set none.
    engine::Text* Field(engine::Text* label, const char* name);
    engine::SceneObject* Row(int index);
    engine::Image* RowImage(engine::SceneObject* row);
    engine::Text* StripLabel(int slot);

    // Whether the hit buttons were up when the game was paused, to bring them back on continue.
    bool hitButtonsBeforePause_ = false;
    // The time scale in force when the pause began (the ball in flight may be a fast one).
    float timeScaleBeforePause_ = 1.0f;
    std::set<std::string> reportedMissing_;
    // What the screen shows: the card's revision drawn and the flow whose panels are up.
    int drawnRevision_ = -1;
    int drawnDeliveries_ = 0;
    int paintedWickets_ = 0;
    // None yet: the first pass shows the flow the mode started with.
    std::optional<MatchFlow> shownFlow_;
};
