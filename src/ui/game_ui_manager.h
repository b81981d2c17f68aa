#pragma once
// The in-match HUD of both match scenes. It keeps no score of its own: the batting card lives in
// the text of its labels and is read back at every update. It also turns the player's tap into
// the next delivery and runs the pause, continue and quit controls.
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene.h"
#include "platform/ui.h"

class AdsManager;
class Team;

class GameUIManager : public engine::Behaviour {
public:
    void Awake() override;
    // A new match starts at normal speed.
    void Start() override;
    // The tap handler: only a press on empty space is a tap, one on a control is the control's.
    void Update() override;
    // The pause control is offered only while a delivery runs: anywhere else it would do nothing.
    void LateUpdate() override;
    void OnDestroy() override;

    // The result pop-up: runs in green, or "OUT" in red for 0.
    void ShowScore(int score);

    void PlaceTeamToTable(const Team& team);
    void WritePlayers(const Team& team);
    void PlaceInfosToTopLeftUI(const std::string& bowlerTeamName, const std::string& targetRun,
                               const std::string& player1, const std::string& player2);
    void PlaceInfosToTopRightUI(const std::string& bowler, const std::string& idkOverNum);

    // A scoring delivery credited to the batter on strike in row `playerIndex`.
    void ChangeInfosInUI(int playerIndex, int runPoint, int totalRun);
    // The dismissal of the batter in row `playerIndex`; the new pair is at the crease.
    void ChangeInfosInUI(int playerIndex, const std::string& reasonStr, int totalRun, int outPlayerNum,
                         const std::string& nextPlayer1, const std::string& nextPlayer2);
    // Writes the over text ("1.0" after six deliveries) to the table and returns it.
    std::string IncreaseOver();
    // Shows the next over's bowler and clears the ball strip.
    void ChangeBowler(const std::string& newBowler);

    void PlaceChallengeInfosToUI(const std::string& challengeText);
    void ChangeChallengeInfosToUI(int runPoint, int totalRun, int outNum);
    // Tells the player that the challenge can no longer be lost, while its over is played out.
    void ShowChallengeGoalMet();

    void PauseGame();
    void ContinueGame();
    void QuitGame();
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
    // The pause control, shown only while a delivery runs.
    engine::SceneObject* pauseButton = nullptr;
    engine::SceneObject* leavePrompt = nullptr;
    ::AdsManager* AdsManager = nullptr;
    // Set after an update that asked for an interstitial; the next update skips its turn.
    bool ads = false;

private:
    struct RunsBalls {
        int runs = 0;
        int balls = 0;
    };
    void WriteRunRate(int totalRun);
    void AlternateInterstitial();

    // A label the scene lacks is a fault of the scene. It is logged once and left out, so the
    // report that wanted it still completes and the match goes on.
    void ReportMissing(const std::string& what);
    // The label at `path` under `root`, or null.
    engine::Text* LabelAt(engine::SceneObject* root, std::string_view path);
    void SetLabel(engine::SceneObject* root, std::string_view path, std::string_view text);
    // A label field, or null when the scene set none.
    engine::Text* Field(engine::Text* label, const char* name);
    engine::SceneObject* Row(int index);
    engine::Image* RowImage(engine::SceneObject* row);
    engine::Text* StripLabel(int slot);
    // Runs and balls read back from a row's "Runs_Balls" ("12 (8)"); zeros when unreadable.
    RunsBalls ReadRunsBalls(engine::SceneObject* row);
    void WriteRunsBalls(engine::SceneObject* row, RunsBalls rb);

    // Whether the hit buttons were up when the game was paused, to bring them back on continue.
    bool hitButtonsBeforePause_ = false;
    std::set<std::string> reportedMissing_;
};
