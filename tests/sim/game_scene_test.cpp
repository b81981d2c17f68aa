// The layout of the scene "Game": every unhit delivery, on every line, reaches the stumps through
// the zones in order, with windows a player can hit.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/ball.h"
#include "core/game_manager.h"
#include "core/static_manager.h"
#include "engine/backends/headless/headless_app.h"
#include "engine/runtime/runtime.h"
#include "scenes/scenes.h"
#include "sim/delivery_probe.h"
#include "sim/quick_match_sim.h"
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
    // Time scales, and where the frames fall against the physics steps as a fraction of a step
    // carried into the delivery. Up to the fastest ball the command accepts, each zone must hold
    // the ball at the end of at least one frame, or an aimed tap could not score it; at the cap
    // that depends on the phase.
    struct Timing {
        float scale;
        float phase;
    };
    const Timing timings[] = {{1.0f, 0.0f},          {1.4f, 0.0f},          {2.0f, 0.0f},
                              {kMaxFastScale, 0.0f}, {kMaxFastScale, 0.3f}, {kMaxFastScale, 0.6f},
                              {kMaxFastScale, 0.9f}};
    const char* order[] = {"Point1", "Point2", "Point3", "Point4", "Point6", "Point0", "wickets"};
    for (int spot = 0; spot < spots; ++spot)
        for (int aim = 0; aim < aims; ++aim)
            for (const auto& [scale, phase] : timings) {
                SCOPED_TRACE("spot " + std::to_string(spot) + " aim " + std::to_string(aim) + " scale " +
                             std::to_string(scale) + " phase " + std::to_string(phase));
                HeadlessApp app(testing_support::QuietConfig(dir.path(), 7));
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
                if (phase > 0.0f) {
                    app.engine().time().SetTimeScale(phase * Time::kFixedStep /
                                                     static_cast<float>(app.frameTime()));
                    app.Step();
                }
                app.engine().time().SetTimeScale(scale);
                ASSERT_TRUE(app.RunUntil([&] { return probe->Entered("wickets"); }, 600));

                // Entries are stamped with their frame's time, so each zone's span is a whole
                // number of frames: none may be zero, the shortest is at least one frame.
                const double frameMs = 1000.0 * app.frameTime() * scale;
                double previous = -1.0;
                double shortest = 1e9;
                for (const char* tag : order) {
                    double at = FirstEntry(*probe, tag);
                    EXPECT_GT(at, previous) << tag;
                    if (previous >= 0.0) shortest = std::min(shortest, at - previous);
                    previous = at;
                }
                EXPECT_GE(shortest, frameMs - 1e-6);
                // Windows in scaled time, which is real time at scale 1; the stamps of faster
                // frames are too coarse to measure them.
                if (scale <= 2.0f) {
                    double six = FirstEntry(*probe, "Point0") - FirstEntry(*probe, "Point6");
                    double scoring = FirstEntry(*probe, "Point0") - FirstEntry(*probe, "Point1");
                    EXPECT_GE(six, 60.0);
                    EXPECT_GE(scoring, 250.0);
                }
                EXPECT_EQ(ball->point, Point::Zero);
            }
}

}  // namespace
