// The real "Game" scene under the engine's own rules for going away and for faults in a hook.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/static_manager.h"
#include "engine/backends/headless/headless_app.h"
#include "engine/runtime/runtime.h"
#include "modes/quick_match_manager.h"
#include "platform/log.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "scenes/scenes.h"
#include "test_support.h"
#include "ui/game_ui_manager.h"

using namespace engine;

namespace {

std::unique_ptr<HeadlessApp> LaunchGame(const testing_support::TempDir& dir, EngineConfig::HookErrors mode) {
    EngineConfig config{dir.path(), 5, false};
    config.hookErrors = mode;
    auto app = std::make_unique<HeadlessApp>(config);
    scenes::RegisterGameScenes(app->engine().runtime());
    StaticManager::ResetToDefaults();
    app->LoadScene(scenes::kGameScene);
    return app;
}

TEST(ShippedLoopTest, SharedSlotsAreClearedWhenTheEngineGoes) {
    testing_support::TempDir dir;
    auto app = LaunchGame(dir, EngineConfig::HookErrors::Rethrow);
    ASSERT_NE(StaticManager::gameManager, nullptr);
    ASSERT_NE(StaticManager::gameUIManager, nullptr);
    ASSERT_NE(StaticManager::quickMatchManager, nullptr);
    app->Step(10);
    app.reset();
    EXPECT_EQ(StaticManager::gameManager, nullptr);
    EXPECT_EQ(StaticManager::gameUIManager, nullptr);
    EXPECT_EQ(StaticManager::quickMatchManager, nullptr);
}

// A delivery nobody hits ends in an out, whose report writes the next batter's name.
void PlayUnhitDeliveryWithoutTheBatterLabel(HeadlessApp& app) {
    SceneObject* label = StaticManager::gameUIManager->topLeftUI->Find("Row3/PlayerName");
    ASSERT_NE(label, nullptr);
    app.scene().Destroy(label);
    app.Tap({960.0f, 1040.0f});
    app.StepSeconds(12.0);
}

// The game and the tests treat a scene without a label alike: the report leaves it out, names
// it once in the log and completes, so the match waits for the next tap again.
TEST(ShippedLoopTest, AMissingHudLabelIsLoggedOnceAndTheMatchGoesOn) {
    for (auto mode : {EngineConfig::HookErrors::LogAndContinue, EngineConfig::HookErrors::Rethrow}) {
        SCOPED_TRACE(mode == EngineConfig::HookErrors::Rethrow ? "tests' rules" : "shipped rules");
        testing_support::TempDir dir;
        auto app = LaunchGame(dir, mode);
        PlayUnhitDeliveryWithoutTheBatterLabel(*app);
        EXPECT_EQ(StaticManager::numOfPlayedBalls, 1);
        EXPECT_EQ(StaticManager::isPaused, kWaitingForTap);
        EXPECT_TRUE(StaticManager::gameUIManager->table->activeSelf());
        // The rest of the report was written.
        SceneObject* topLeft = StaticManager::gameUIManager->topLeftUI;
        EXPECT_EQ(topLeft->Find("Row1/OutPlayerNum")->GetComponent<Text>()->text(), "1");
        EXPECT_EQ(topLeft->Find("Row4/PlayerName")->GetComponent<Text>()->text(),
                  StaticManager::quickMatchManager->currentTeam->players[2]);

        // A second out meets the same gap without a second message.
        app->Tap({960.0f, 1040.0f});
        app->StepSeconds(12.0);
        EXPECT_EQ(StaticManager::numOfPlayedBalls, 2);
        EXPECT_EQ(StaticManager::isPaused, kWaitingForTap);
        int errors = 0;
        for (const LogEntry& e : app->engine().log().entries())
            if (e.level == LogLevel::Error) {
                ++errors;
                EXPECT_NE(e.message.find("TopLeftUI/Row3/PlayerName"), std::string::npos) << e.message;
            }
        EXPECT_EQ(errors, 1);
    }
}

}  // namespace
