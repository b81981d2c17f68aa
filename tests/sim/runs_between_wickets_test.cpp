// The batters run their runs in the scene "Game": for a hit worth 1, 2 or 3, each batter crosses
// to the other end once per run, away as the ball leaves the bat and home by the time the result
// is reported; boundaries and outs are not run, the other batter backs up as the ball is bowled,
// and the next delivery finds both in their places.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/ball.h"
#include "core/game_manager.h"
#include "core/static_manager.h"
#include "dressing/crease_runner.h"
#include "platform/scene.h"
#include "scenes/figures.h"
#include "scenes/match_layout.h"
#include "sim/quick_match_sim.h"

using namespace engine;
namespace layout = scenes::layout;

namespace {

// One batter's first delivery: how often he crossed into the far and the near crease between the
// tap that starts it and the report, and where he was at the report and as the next delivery started.
struct Crossings {
    int intoFar = 0, intoNear = 0;
    float zAtReport = 0.0f;
    // Farthest from his place before the ball left the bat.
    float awayBeforeBallLeft = 0.0f;
    Vec3 home{0.0f}, atNextBall{0.0f};
};

struct FirstDelivery {
    Crossings striker, partner;
    bool reported = false;
};

FirstDelivery Watch(const std::string& bot) {
    FirstDelivery d;
    QuickMatchOptions options;
    options.bot = bot;
    options.drawn = true;
    bool started = false, ballLeft = false, done = false, homesTaken = false;
    float lastZ[2] = {0.0f, 0.0f};
    options.afterFrame = [&] {
        if (done) return;
        Ball* ball = StaticManager::gameManager->ball;
        Scene& scene = ball->object().scene();
        SceneObject* figures[2] = {scene.FindByName("Batter"), scene.FindByName(scenes::kNonStrikerName)};
        Crossings* seen[2] = {&d.striker, &d.partner};
        if (!homesTaken) {
            for (int i = 0; i < 2; ++i) seen[i]->home = figures[i]->position();
            homesTaken = true;
        }
        // From the first tap on.
        if (!started && StaticManager::isPaused == kRunning) {
            started = true;
            for (int i = 0; i < 2; ++i) lastZ[i] = figures[i]->position().z;
        }
        if (!started) return;
        if (!d.reported) {
            if (ball->isHit && ball->object().GetComponent<Rigidbody>()->velocity().z > 0.0f) ballLeft = true;
            for (int i = 0; i < 2; ++i) {
                const float z = figures[i]->position().z;
                if (lastZ[i] < layout::kRunEndFarZ - 0.5f && z >= layout::kRunEndFarZ - 0.5f) ++seen[i]->intoFar;
                if (lastZ[i] > layout::kRunEndNearZ + 0.5f && z <= layout::kRunEndNearZ + 0.5f) ++seen[i]->intoNear;
                if (!ballLeft)
                    seen[i]->awayBeforeBallLeft =
                        std::max(seen[i]->awayBeforeBallLeft, glm::length(figures[i]->position() - seen[i]->home));
                lastZ[i] = z;
            }
            if (StaticManager::isPaused != kRunning) {
                d.reported = true;
                for (int i = 0; i < 2; ++i) seen[i]->zAtReport = figures[i]->position().z;
            }
            return;
        }
        // The next delivery's reset.
        if (!ball->isHit && StaticManager::isPaused == kRunning) {
            for (int i = 0; i < 2; ++i) seen[i]->atNextBall = figures[i]->position();
            done = true;
        }
    };
    std::string error;
    EXPECT_TRUE(RunQuickMatch(options, error)) << error;
    return d;
}

TEST(RunsBetweenWicketsTest, EachBatterCrossesOncePerRunAndIsHomeWhenTheResultComesIn) {
    const struct {
        const char* bot;
        int runs;
    } cases[] = {{"aim:1", 1}, {"aim:2", 2}, {"aim:3", 3}, {"aim:4", 0}, {"aim:6", 0}, {"aim:late", 0}, {"never", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bot);
        const FirstDelivery d = Watch(c.bot);
        ASSERT_TRUE(d.reported);
        // The striker starts at the batter's end: his odd runs end at the far end; the other
        // batter the other way round.
        EXPECT_EQ(d.striker.intoFar, (c.runs + 1) / 2);
        EXPECT_EQ(d.striker.intoNear, c.runs / 2);
        EXPECT_EQ(d.partner.intoNear, (c.runs + 1) / 2);
        EXPECT_EQ(d.partner.intoFar, c.runs / 2);
        // Home, past the crease at the end of the last run, as the result is reported.
        const bool strikerFar = c.runs % 2 == 1;
        if (c.runs > 0) {
            EXPECT_NEAR(d.striker.zAtReport, strikerFar ? layout::kRunEndFarZ : layout::kRunEndNearZ, 0.05f);
            EXPECT_NEAR(d.partner.zAtReport, strikerFar ? layout::kRunEndNearZ : layout::kRunEndFarZ, 0.05f);
        } else {
            // Nothing run: the striker in his crease, the other batter where backing up took him.
            EXPECT_EQ(d.striker.zAtReport, d.striker.home.z);
            EXPECT_NEAR(d.partner.zAtReport, d.partner.home.z - layout::kBackingUpLength, 1e-3f);
        }
        // Until the ball is away the striker stands in his crease; the other batter backs up a
        // few steps toward him as the ball is bowled, no further.
        EXPECT_EQ(d.striker.awayBeforeBallLeft, 0.0f);
        EXPECT_GT(d.partner.awayBeforeBallLeft, 1.0f);
        EXPECT_LE(d.partner.awayBeforeBallLeft, layout::kBackingUpLength + 1e-3f);
        // Both back in their places for the next ball.
        EXPECT_LT(glm::length(d.striker.atNextBall - d.striker.home), 1e-4f);
        EXPECT_LT(glm::length(d.partner.atNextBall - d.partner.home), 1e-4f);
    }
}

}  // namespace
