#include "scenes/scene_keys.h"

#include "scenes/match_hud.h"
#include "scenes/menu_scene.h"
#include "scenes/practice_scene.h"

using engine::WindowKey;

namespace scenes {

engine::WindowInputConfig SceneKeys(bool dev) {
    engine::WindowInputConfig config;
    config.devKeysOn = dev;
    config.bindings = {
        {{WindowKey::Left, WindowKey::A}, {kLeftHitButtonPath}},
        {{WindowKey::Right, WindowKey::D}, {kRightHitButtonPath}},
        // The first of these that is showing: the pause panel closes again, a running delivery
        // pauses, the leave prompt closes, and where there is nothing to pause (the table between
        // deliveries, which then asks before leaving, the end panel, the nets, the menu's inner
        // screens) the screen's own way back is taken.
        {{WindowKey::Escape},
         {kContinueButtonPath, kPauseButtonPath, kStayButtonPath, kTableQuitButtonPath, kGameOverQuitButtonPath,
          kPracticeMenuPath,
          kSettingsCloseButtonPath, kTeamBackButtonPath, kChallengeBackButtonPath}},
        {{WindowKey::P}, {kPauseButtonPath, kContinueButtonPath}},
    };
    return config;
}

}  // namespace scenes
