// The bot that plays a screenshot's deliveries: it starts each delivery with a tap and presses the
// hit button through the engine's input when its aim says, delivery after delivery.
#include <gtest/gtest.h>

#include <string>

#include "core/ball.h"
#include "core/game_manager.h"
#include "core/static_manager.h"
#include "engine/backends/headless/headless_app.h"
#include "engine/runtime/runtime.h"
#include "modes/quick_match_manager.h"
#include "scenes/scenes.h"
#include "sim/bot_batter.h"
#include "test_support.h"

using namespace engine;

namespace {

TEST(CreaseBotTest, PlaysEachDeliveryForTheRunsItAimsAt) {
    testing_support::TempDir dir;
    HeadlessApp app(testing_support::QuietConfig(dir.path(), 3));
    scenes::RegisterGameScenes(app.engine().runtime());
    StaticManager::ResetToDefaults();
    StaticManager::selectedTeam = "Bayside Comets";
    app.LoadScene("Game");
    std::string error;
    std::optional<Bot> bot = Bot::Parse("aim:6,1,none", 3, error);
    ASSERT_TRUE(bot) << error;
    CreaseBot batter(*bot, *StaticManager::gameManager->ball);
    QuickMatchManager* match = StaticManager::quickMatchManager;

    // Three deliveries: a six, a single, then nothing pressed and the stumps go down.
    const int wanted[] = {6, 7, 7};
    for (int delivery = 0; delivery < 3; ++delivery) {
        SCOPED_TRACE(delivery);
        const int before = match->reports;
        ASSERT_TRUE(app.RunUntil(
            [&] {
                batter.BeforeFrame(app.engine());
                return match->reports > before;
            },
            60 * 20));
        EXPECT_EQ(match->totalRun, wanted[delivery]);
    }
    EXPECT_EQ(batter.presses(), 2);
    EXPECT_EQ(StaticManager::numOfPlayedBalls, 3);
}

}  // namespace
