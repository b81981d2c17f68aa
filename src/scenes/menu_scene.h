#pragma once
// The "Menu" scene's screens and controls: a title screen with big buttons, the team choice, the
// challenge choice and the settings panel, all on one canvas; only one screen shows at a time.
#include <string>

#include "platform/scene.h"

class MenuManager;
class UIController;
class LevelOpener;
class SoundManagerController;

namespace scenes {

inline constexpr const char* kTitleScreenPath = "Canvas/TitleScreen";
inline constexpr const char* kTeamScreenPath = "Canvas/TeamScreen";
inline constexpr const char* kChallengeScreenPath = "Canvas/ChallengeScreen";
inline constexpr const char* kSettingsPanelPath = "Canvas/SettingsPanel";
inline constexpr const char* kQuickMatchButtonPath = "Canvas/TitleScreen/QuickMatchButton";
inline constexpr const char* kChallengesButtonPath = "Canvas/TitleScreen/ChallengesButton";
inline constexpr const char* kPracticeButtonPath = "Canvas/TitleScreen/PracticeButton";
inline constexpr const char* kSettingsButtonPath = "Canvas/TitleScreen/SettingsButton";
inline constexpr const char* kExitButtonPath = "Canvas/TitleScreen/ExitButton";
inline constexpr const char* kUseBallButtonPath = "Canvas/TopBar/UseBallButton";
inline constexpr const char* kBallCountPath = "Canvas/TopBar/BallCount";
inline constexpr const char* kRefillHintPath = "Canvas/TopBar/RefillHint";
inline constexpr const char* kGoldPath = "Canvas/TopBar/Gold";
inline constexpr const char* kTeamBackButtonPath = "Canvas/TeamScreen/BackButton";
inline constexpr const char* kChallengeBackButtonPath = "Canvas/ChallengeScreen/BackButton";
// The caption that answers a press on a challenge not open yet.
inline constexpr const char* kLockedHintPath = "Canvas/ChallengeScreen/LockedHint";
inline constexpr const char* kSettingsCloseButtonPath = "Canvas/SettingsPanel/CloseButton";
inline constexpr const char* kQualityDropdownPath = "Canvas/SettingsPanel/Quality";
inline constexpr const char* kMusicSliderPath = "Canvas/SettingsPanel/Music";
inline constexpr const char* kSoundSliderPath = "Canvas/SettingsPanel/Sound";
// The team buttons are named after their teams: kTeamScreenPath + "/" + team name.
// The sprite that marks a completed challenge.
inline constexpr const char* kGoldenStarSprite = "golden_star";

// The "Menu" scene's behaviours, found from any object of it.
struct MenuBehaviours {
    UIController* ui = nullptr;
    MenuManager* menu = nullptr;
    LevelOpener* levelOpener = nullptr;
    SoundManagerController* sounds = nullptr;
};
MenuBehaviours FindMenuBehaviours(engine::Scene& scene);

// A challenge tile's goal: the catalogue's text without what every challenge shares ("in an
// over", the full stop), and without "without any out", which the tile shows apart.
struct TileGoal {
    std::string text;
    bool withoutOut = false;
};
TileGoal ShortGoal(const std::string& targetStr);

}  // namespace scenes
