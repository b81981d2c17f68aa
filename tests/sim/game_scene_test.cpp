// The layout of the scene "Game": every unhit delivery, on every line, reaches the stumps through
// the zones in order, with windows a player can hit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ball.h"
#include "core/game_manager.h"
#include "core/static_manager.h"
#include "engine/backends/headless/headless_app.h"
#include "engine/runtime/runtime.h"
#include "scenes/scenes.h"
#include "sim/delivery_probe.h"
#include "test_support.h"

using namespace engine;

namespace {

// Keeps only child `keep` of `parent`; the others leave the hierarchy before anything starts.
void KeepOnlyChild(SceneObject* parent, int keep) {
    std::vector<SceneObject*> children = parent->children();
    for (int i = 0; i < static_cast<int>(children.size()); ++i)
        if (i != keep) children[static_cast<size_t>(i)]->SetParent(nullptr);
}

double FirstEntry(const DeliveryProbe& probe, const std::string& tag) {
    for (auto& e : probe.entries)
        if (e.first == tag) return e.second;
    return -1.0;
}

TEST(GameSceneTest, EveryLineReachesTheStumpsThroughTheZonesAtEveryTimeScale) {
    testing_support::TempDir dir;
    const int spots = 4, aims = 9;
    const float scales[] = {1.0f, 1.4f, 2.0f};
    const char* order[] = {"Point1", "Point2", "Point3", "Point4", "Point6", "Point0", "wickets"};
    for (int spot = 0; spot < spots; ++spot)
        for (int aim = 0; aim < aims; ++aim)
            for (float scale : scales) {
                SCOPED_TRACE("spot " + std::to_string(spot) + " aim " + std::to_string(aim) + " scale " +
                             std::to_string(scale));
                HeadlessApp app(EngineConfig{dir.path(), 7, false});
                app.RegisterScene("Menu", scenes::BuildMenuScene);
                app.RegisterScene("Game", [&](Scene& s) {
                    scenes::BuildGameScene(s);
                    KeepOnlyChild(s.FindPath("PitchSpots"), spot);
                    KeepOnlyChild(s.FindPath("StumpPoints"), aim);
                });
                StaticManager::ResetToDefaults();
                StaticManager::selectedTeam = "Bayside Comets";
                app.LoadScene("Game");
                Ball* ball = StaticManager::gameManager->ball;
                auto* probe = ball->object().AddComponent<DeliveryProbe>();

                app.Tap({960, 1040});
                app.Step();
                ASSERT_EQ(StaticManager::isPaused, kRunning);
                app.engine().time().SetTimeScale(scale);
                ASSERT_TRUE(app.RunUntil([&] { return probe->Entered("wickets"); }, 600));

                double previous = -1.0;
                for (const char* tag : order) {
                    double at = FirstEntry(*probe, tag);
                    EXPECT_GT(at, previous) << tag;
                    previous = at;
                }
                // Windows in scaled time, which is real time at scale 1.
                double six = FirstEntry(*probe, "Point0") - FirstEntry(*probe, "Point6");
                double scoring = FirstEntry(*probe, "Point0") - FirstEntry(*probe, "Point1");
                EXPECT_GE(six, 60.0);
                EXPECT_GE(scoring, 250.0);
                EXPECT_EQ(ball->point, Point::Zero);
            }
}

}  // namespace
