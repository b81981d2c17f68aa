#pragma once
// A bare in-match HUD tree with the child names the HUD finds its labels by, so tests can drive
// GameUIManager and the mode controllers without the stadium around them.
#include <string>
#include <vector>

#include "platform/scene.h"
#include "platform/ui.h"

class GameUIManager;

namespace hud_fixture {

struct HudFixture {
    engine::SceneObject* root = nullptr;
    engine::SceneObject* table = nullptr;
    engine::Text* tableTeamNameText = nullptr;
    std::vector<engine::SceneObject*> playersInTable;
    engine::SceneObject* topLeftUI = nullptr;
    engine::SceneObject* topRightUI = nullptr;
    std::vector<engine::Text*> balls;
    engine::SceneObject* pauseMenu = nullptr;
    engine::SceneObject* gameOverMenu = nullptr;
    engine::SceneObject* hitButtons = nullptr;
    engine::SceneObject* scoreUI = nullptr;
    engine::Text* scoreUIText = nullptr;
    engine::Text* runsPointText = nullptr;
    engine::Text* outNumText = nullptr;
    engine::Text* challengeTargetText = nullptr;
};

constexpr int kRows = 11;
// Starting text of the strip labels and of a row's strike rate.
inline const std::string kStripStart = "-";
inline const std::string kStrikeRateStart = "0.00";

// Every row starts in its own colour, so a test can tell which colour moved where.
engine::Color RowColor(int row);

// Builds the tree under a root named "Canvas". The table and the top panels are shown; the
// pop-up, the hit buttons, the pause and end panels (and both result captions) are hidden.
HudFixture BuildHudFixture(engine::Scene& scene);

// Adds the scene's ads (an ADSScript and its AdsManager on an object "Ads") and a GameUIManager
// on the HUD's root, wired to the tree.
GameUIManager* AttachGameUI(engine::Scene& scene, const HudFixture& hud);

// Text of the label at `path` under `root`; "<missing>" when there is none.
std::string LabelText(const engine::SceneObject* root, const std::string& path);

}  // namespace hud_fixture
