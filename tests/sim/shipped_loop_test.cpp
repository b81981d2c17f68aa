// The real "Game" scene under the engine's own rules for going away and for faults in a hook.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/static_manager.h"
#include "engine/backends/headless/headless_app.h"
#include "engine/runtime/runtime.h"
#include "platform/log.h"
#include "platform/time.h"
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

TEST(ShippedLoopTest, AMissingHudLabelIsLoggedOnceAndTheMatchGoesOn) {
    testing_support::TempDir dir;
    auto app = LaunchGame(dir, EngineConfig::HookErrors::LogAndContinue);
    const long framesBefore = app->engine().time().frameCount();
    PlayUnhitDeliveryWithoutTheBatterLabel(*app);
    // Twelve seconds of frames ran, the failed report among them.
    EXPECT_GE(app->engine().time().frameCount(), framesBefore + 700);
    int errors = 0;
    for (const LogEntry& e : app->engine().log().entries())
        if (e.level == LogLevel::Error) {
            ++errors;
            EXPECT_NE(e.message.find("Row3/PlayerName"), std::string::npos) << e.message;
        }
    EXPECT_EQ(errors, 1);
    // The report counted the delivery before it reached the missing label.
    EXPECT_EQ(StaticManager::numOfPlayedBalls, 1);
}

TEST(ShippedLoopTest, TestsStillSeeAMissingHudLabelFail) {
    testing_support::TempDir dir;
    auto app = LaunchGame(dir, EngineConfig::HookErrors::Rethrow);
    EXPECT_THROW(PlayUnhitDeliveryWithoutTheBatterLabel(*app), std::logic_error);
}

}  // namespace
