#pragma once
// The real in-match HUD tree, for tests that drive GameUIManager and the mode controllers without
// the stadium around them. Rows are repainted in colours of their own, so a test can tell which
// colour moved where.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/static_manager.h"
#include "engine/backends/headless/headless_app.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "scenes/match_hud.h"
#include "ui/game_ui_manager.h"
#include "test_support.h"

class GameUIManager;

namespace engine {
class Time;
}

namespace hud_fixture {

using HudFixture = scenes::MatchHud;

constexpr int kRows = 11;
// Starting text of the strip labels and of a row's strike rate.
inline const std::string kStripStart = "-";
inline const std::string kStrikeRateStart = "0.00";

engine::Color RowColor(int row);

// The quick-match tree: table and top panels shown; pop-up, hit buttons, pause and end panels
// (and both result captions) hidden.
HudFixture BuildHudFixture(engine::Scene& scene);

using scenes::AttachGameUI;

// The state a delivery is in when its result comes in: play running, time flowing, the hit
// buttons and the score pop-up up.
void StartDelivery(engine::Time& time, const HudFixture& hud);

// Text of the label at `path` under `root`; "<missing>" when there is none.
std::string LabelText(const engine::SceneObject* root, const std::string& path);

// A mode's tests: a headless app over a fresh data directory, an empty "Menu" to return to, and
// the scene `sceneName` holding the HUD fixture and the `Mode` manager.
template <class Mode>
class ModeSceneTest : public ::testing::Test {
protected:
    void RegisterModeScene(const char* sceneName) {
        StaticManager::ResetToDefaults();
        app.RegisterScene("Menu", [](engine::Scene&) {});
        app.RegisterScene(sceneName, [this](engine::Scene& scene) {
            hud = BuildHudFixture(scene);
            if (alterHud) alterHud(scene, hud);
            AttachGameUI(scene, hud);
            manager = scene.CreateObject("Managers")->template AddComponent<Mode>();
        });
    }
    void StartDelivery() { hud_fixture::StartDelivery(app.engine().time(), hud); }
    // The rest of the frame a result came in: the HUD's pass after the frame's timed calls, which
    // draws what the mode wrote on the card and shows the panels of the flow it set.
    void Follow() { StaticManager::gameUIManager->LateUpdate(); }
    // A decided match freezes time and takes the whole match HUD off the screen.
    void ExpectMatchHudClosed() {
        EXPECT_EQ(StaticManager::isPaused, kMatchOver);
        EXPECT_EQ(app.engine().time().timeScale(), 0.0f);
        EXPECT_FALSE(hud.table->activeSelf());
        EXPECT_FALSE(hud.topLeftUI->activeSelf());
        EXPECT_FALSE(hud.topRightUI->activeSelf());
        EXPECT_FALSE(hud.hitButtons->activeSelf());
        EXPECT_FALSE(hud.scoreUI->activeSelf());
    }

    testing_support::TempDir dir;
    engine::HeadlessApp app{testing_support::QuietConfig(dir.path(), 7)};
    HudFixture hud;
    Mode* manager = nullptr;
    // Run on the tree before the HUD is attached: a scene built with a fault of its own.
    std::function<void(engine::Scene&, HudFixture&)> alterHud;
};

}  // namespace hud_fixture
