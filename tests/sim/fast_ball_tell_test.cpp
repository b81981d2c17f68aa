// The over's fast ball is told before the release by the bowler's run-up: he starts from twice as
// far back, comes in at twice the pace and bounds into his gather with the front arm high. Only
// the drawn body does this: the ball in his hand and the camera waiting on it are where they are
// for every other ball, frame for frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/ball.h"
#include "core/game_manager.h"
#include "core/static_manager.h"
#include "platform/animation.h"
#include "platform/figure.h"
#include "scenes/figures.h"
#include "sim/quick_match_sim.h"

using namespace engine;

namespace {

// One delivery's run-up, frame by frame from the tap that starts it until the bowling action.
struct RunUpWatch {
    bool fast = false;
    // How far behind his mark the bowler's hips were at the first frame, and the highest the hips
    // and the front hand rose above his feet over the run-up.
    float startBack = 0.0f;
    float highestHips = 0.0f;
    float highestFrontHand = 0.0f;
    int frames = 0;
};

struct MatchWatch {
    std::vector<RunUpWatch> runUps;
    // Every frame of the match: the ball and the camera.
    std::vector<Vec3> ball, camera;
};

// A drawn match; without the tell, the run-up of every ball is the plain one.
MatchWatch WatchMatch(unsigned seed, bool tell) {
    QuickMatchOptions options;
    options.seed = seed;
    options.bot = "aim:6,4";
    options.drawn = true;
    MatchWatch watch;
    bool inRunUp = false, wasRunning = false, first = true;
    options.afterFrame = [&] {
        GameManager* game = StaticManager::gameManager;
        SceneObject& ballObj = game->ball->object();
        Scene& scene = ballObj.scene();
        SceneObject* bowler = scene.FindPath("Bowler");
        if (first && !tell) scenes::TellFastBallsByTheRunUp(*bowler, nullptr);
        first = false;
        watch.ball.push_back(ballObj.position());
        watch.camera.push_back(scene.FindPath("MatchCamera")->position());
        const bool running = StaticManager::isPaused == kRunning;
        if (running && !wasRunning) {
            watch.runUps.push_back({});
            watch.runUps.back().fast = game->fastBall;
            inRunUp = true;
        }
        wasRunning = running;
        if (!inRunUp || !running || bowler->GetComponent<Animator>()->currentState() != "Bowler_Idle") {
            inRunUp = false;
            return;
        }
        const Vec3 feet = bowler->position();
        const Vec3 hips = bowler->Find(HumanoidFigure::kHips)->position();
        const Vec3 frontHand = bowler->Find(HumanoidFigure::kLeftHand)->position();
        RunUpWatch& w = watch.runUps.back();
        // He faces down the pitch toward -z: behind his mark is +z.
        if (w.frames++ == 0) w.startBack = hips.z - feet.z;
        w.highestHips = std::max(w.highestHips, hips.y - feet.y);
        w.highestFrontHand = std::max(w.highestFrontHand, frontHand.y - feet.y);
    };
    std::string error;
    EXPECT_TRUE(RunQuickMatch(options, error)) << error;
    return watch;
}

TEST(FastBallTellTest, TheFastBallsRunUpIsLongerQuickerAndBoundsIntoTheGatherWithTheBallWhereItAlwaysIs) {
    for (unsigned seed : {1u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const MatchWatch told = WatchMatch(seed, true), untold = WatchMatch(seed, false);
        for (const MatchWatch* m : {&told, &untold}) {
            const bool tell = m == &told;
            SCOPED_TRACE(tell ? "with the tell" : "without it");
            const auto plain = std::find_if(m->runUps.begin(), m->runUps.end(), [](const RunUpWatch& w) { return !w.fast; });
            ASSERT_NE(plain, m->runUps.end());
            int fastOnes = 0;
            for (const RunUpWatch& w : m->runUps) {
                ASSERT_GT(w.frames, 30) << "a run-up shorter than half a second";
                if (!w.fast || !tell) {
                    EXPECT_NEAR(w.startBack, plain->startBack, 0.5f);
                    EXPECT_NEAR(w.highestHips, plain->highestHips, 0.1f);
                    EXPECT_NEAR(w.highestFrontHand, plain->highestFrontHand, 0.3f);
                    continue;
                }
                ++fastOnes;
                // Twice as far back, covered in the same time; a bound of over a unit; the arm up.
                EXPECT_GT(w.startBack, 2.0f * plain->startBack - 1.0f);
                EXPECT_GT(w.highestHips, plain->highestHips + 0.9f);
                EXPECT_GT(w.highestFrontHand, plain->highestFrontHand + 1.5f);
            }
            if (tell) {
                EXPECT_GE(fastOnes, 1);
            }
        }
        // The ball and the camera, every frame of the match, as without the tell.
        ASSERT_EQ(told.ball.size(), untold.ball.size());
        for (size_t i = 0; i < told.ball.size(); ++i) {
            ASSERT_EQ(told.ball[i], untold.ball[i]) << "frame " << i;
            ASSERT_EQ(told.camera[i], untold.camera[i]) << "frame " << i;
        }
    }
}

}  // namespace
