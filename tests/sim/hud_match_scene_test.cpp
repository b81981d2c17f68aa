// The tap that starts a delivery, in the real match scene: the HUD hands over to the delivery
// cycle with the time scale the previous reset chose.
#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "core/static_manager.h"
#include "engine/backends/headless/headless_app.h"
#include "engine/runtime/runtime.h"
#include "platform/time.h"
#include "scenes/scenes.h"
#include "test_support.h"
#include "ui/game_ui_manager.h"

using namespace engine;

namespace {

// A tap on the table, away from every button.
constexpr Vec2 kOpenSpace{960.0f, 540.0f};

TEST(HudMatchSceneTest, TapWhileWaitingStartsTheNextDelivery) {
    StaticManager::ResetToDefaults();
    StaticManager::selectedTeam = "Bayside Comets";
    testing_support::TempDir dir;
    HeadlessApp app{EngineConfig{dir.path(), 5, false}};
    scenes::RegisterGameScenes(app.engine().runtime());
    app.LoadScene("Game");
    GameUIManager* ui = StaticManager::gameUIManager;
    GameManager* game = StaticManager::gameManager;
    ASSERT_NE(ui, nullptr);
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(StaticManager::isPaused, kWaitingForTap);

    // Frozen until the tap.
    app.Step(30);
    EXPECT_EQ(StaticManager::isPaused, kWaitingForTap);
    EXPECT_TRUE(ui->table->activeSelf());
    EXPECT_FALSE(ui->hitButtons->activeSelf());
    EXPECT_FALSE(game->IsInvoking("ThrowInvoke"));

    // As if the previous delivery's reset had picked a slow scale; the next reset picks 1 or 2.
    StaticManager::timeScale = 0.5f;
    game->timeScaleOfFastBall = 2.0f;
    app.Tap(kOpenSpace);
    app.Step();
    EXPECT_EQ(StaticManager::isPaused, kRunning);
    EXPECT_FALSE(ui->table->activeSelf());
    EXPECT_TRUE(ui->hitButtons->activeSelf());
    EXPECT_EQ(app.engine().time().timeScale(), 0.5f);
    EXPECT_NE(StaticManager::timeScale, 0.5f);
    EXPECT_TRUE(game->IsInvoking("ThrowInvoke"));

    // A second tap while the delivery runs changes nothing.
    app.Tap(kOpenSpace);
    app.Step();
    EXPECT_EQ(StaticManager::isPaused, kRunning);
    EXPECT_EQ(app.engine().time().timeScale(), 0.5f);
}

}  // namespace
