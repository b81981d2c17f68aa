// The match camera in the scene "Game": a hit ball is chased, and the next delivery opens on the
// delivery view again.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/ball.h"
#include "core/game_manager.h"
#include "core/static_manager.h"
#include "scenes/match_layout.h"
#include "sim/quick_match_sim.h"

using namespace engine;

namespace {

TEST(MatchCameraTest, ChasesAHitBallAndReturnsToTheDeliveryViewForTheNextBall) {
    QuickMatchOptions options;
    options.bot = "aim:6";
    bool started = false, hit = false, checkedReturn = false;
    Vec3 deliveryView{0.0f}, cameraAtHit{0.0f};
    float distanceAtHit = 0.0f, halfSecondOn = 0.0f, farthestTravel = 0.0f;
    int framesSinceHit = 0, framesSinceReset = -1;
    options.afterFrame = [&] {
        if (checkedReturn) return;
        Ball* ball = StaticManager::gameManager->ball;
        SceneObject* camera = ball->object().scene().FindPath("MatchCamera");
        ASSERT_NE(camera, nullptr);
        const Vec3 cam = camera->position(), at = ball->object().position();
        if (!started) {
            // The view every delivery opens on, before the first release.
            started = true;
            deliveryView = cam;
            return;
        }
        if (ball->isHit && !hit) {
            hit = true;
            cameraAtHit = cam;
            distanceAtHit = glm::length(cam - at);
        } else if (ball->isHit) {
            // Half a second on, well before the rope: the chase has closed in on the ball.
            if (++framesSinceHit == 30) halfSecondOn = glm::length(cam - at);
            farthestTravel = std::max(farthestTravel, glm::length(cam - cameraAtHit));
        } else if (hit && framesSinceReset < 0) {
            framesSinceReset = 0;
        } else if (framesSinceReset >= 0 && ++framesSinceReset == 2) {
            // Back on the delivery offset from the ball, which waits in the bowler's swinging hand,
            // so only near the first delivery's opening view.
            EXPECT_LT(glm::length(cam - (at + scenes::layout::kCameraOffset)), 0.05f);
            EXPECT_LT(glm::length(cam - deliveryView), 2.0f);
            checkedReturn = true;
        }
    };
    std::string error;
    std::optional<QuickMatchResult> result = RunQuickMatch(options, error);
    ASSERT_TRUE(result) << error;
    ASSERT_TRUE(hit);
    EXPECT_GT(halfSecondOn, 0.0f);
    EXPECT_LT(halfSecondOn, distanceAtHit - 5.0f) << "the camera did not close on the hit ball";
    EXPECT_GT(farthestTravel, 20.0f) << "the camera did not go after the ball";
    EXPECT_TRUE(checkedReturn);
}

}  // namespace
