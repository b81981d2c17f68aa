#pragma once
// The in-match HUD tree: scoreboard table, the two top panels, ball strip, result pop-up, pause
// and end panels, hit buttons. Child names are what the HUD looks labels up by.
#include <vector>

#include "platform/scene.h"
#include "platform/ui.h"

class DeliveryTiming;
class GameUIManager;
class TimingFeedback;
enum class Point : int;

namespace scenes {

struct MatchHud {
    engine::SceneObject* canvas = nullptr;
    engine::SceneObject* table = nullptr;
    engine::Text* tableTeamNameText = nullptr;
    std::vector<engine::SceneObject*> playersInTable;
    engine::SceneObject* topLeftUI = nullptr;
    engine::SceneObject* topRightUI = nullptr;
    std::vector<engine::Text*> balls;
    engine::SceneObject* pauseMenu = nullptr;
    engine::SceneObject* gameOverMenu = nullptr;
    engine::SceneObject* hitButtons = nullptr;
    engine::Button* leftHitButton = nullptr;
    engine::Button* rightHitButton = nullptr;
    engine::SceneObject* scoreUI = nullptr;
    engine::Text* scoreUIText = nullptr;
    engine::Text* banner = nullptr;
    engine::Button* pauseButton = nullptr;
    engine::Button* continueButton = nullptr;
    engine::Button* pauseQuitButton = nullptr;
    engine::Button* gameOverQuitButton = nullptr;
    engine::Button* playAgainButton = nullptr;
    engine::Button* nextChallengeButton = nullptr;
    engine::Button* tableQuitButton = nullptr;
    // Asks before the table's MENU leaves the match.
    engine::SceneObject* leavePrompt = nullptr;
    engine::Button* leaveButton = nullptr;
    engine::Button* stayButton = nullptr;
    // The table's REPLAY control and the caption over a replay, both hidden until wanted.
    engine::Button* replayButton = nullptr;
    engine::SceneObject* replayBanner = nullptr;
    // Shown in the challenge scene only.
    engine::Text* runsPointText = nullptr;
    engine::Text* outNumText = nullptr;
    engine::Text* challengeTargetText = nullptr;
};

// Paths of the controls, for the simulator and tests.
inline constexpr const char* kLeftHitButtonPath = "Canvas/HitButtons/LeftHitButton";
inline constexpr const char* kRightHitButtonPath = "Canvas/HitButtons/RightHitButton";
inline constexpr const char* kPauseButtonPath = "Canvas/PauseButton";
inline constexpr const char* kContinueButtonPath = "Canvas/PauseMenu/ContinueButton";
inline constexpr const char* kPauseQuitButtonPath = "Canvas/PauseMenu/QuitButton";
inline constexpr const char* kGameOverQuitButtonPath = "Canvas/GameOverMenu/QuitButton";
inline constexpr const char* kPlayAgainButtonPath = "Canvas/GameOverMenu/PlayAgainButton";
inline constexpr const char* kNextChallengeButtonPath = "Canvas/GameOverMenu/NextChallengeButton";
inline constexpr const char* kTableQuitButtonPath = "Canvas/Table/Footer/QuitButton";
inline constexpr const char* kReplayButtonPath = "Canvas/Table/Footer/ReplayButton";
inline constexpr const char* kLeavePromptPath = "Canvas/LeavePrompt";
inline constexpr const char* kLeaveButtonPath = "Canvas/LeavePrompt/LeaveButton";
inline constexpr const char* kStayButtonPath = "Canvas/LeavePrompt/StayButton";

// Builds the tree under a new root "Canvas". With `challenge` the top-left panel shows the
// challenge's description, runs and outs instead of the team panel.
MatchHud BuildMatchHud(engine::Scene& scene, bool challenge);

// The scene's ads (an ADSScript and its AdsManager on an object "Ads") and a GameUIManager on the
// canvas, wired to the tree, with the pause, continue and quit controls bound to it.
GameUIManager* AttachGameUI(engine::Scene& scene, const MatchHud& hud);

// The timing readout under the batter and the timing strip above the hit buttons, on the canvas,
// fed by the ball's timing record.
TimingFeedback* AttachTimingFeedback(engine::Scene& scene, engine::SceneObject* canvas, const DeliveryTiming* timing,
                                     const Point* zone, const bool* fastBall);

}  // namespace scenes
