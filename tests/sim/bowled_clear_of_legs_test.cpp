// No body passes through another at the batting end: a ball that bowls the batter goes to the
// stumps past his legs and pads, never through them, over whole matches of unhit, early and late
// deliveries at several paces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "core/ball.h"
#include "core/batter.h"
#include "core/game_manager.h"
#include "core/static_manager.h"
#include "platform/figure.h"
#include "scenes/match_layout.h"
#include "sim/quick_match_sim.h"
#include "test_support.h"

using namespace engine;

namespace {

// The drawn hips and legs: the capsule of each bone and the pad's box on each shin, in the
// figure's proportions (7.2 units tall).
struct Bone {
    const char* from;
    const char* to;
    float radius;
};
const Bone kLegBones[] = {
    {HumanoidFigure::kLeftThigh, HumanoidFigure::kRightThigh, 0.44f},  // the hips
    {HumanoidFigure::kLeftThigh, HumanoidFigure::kLeftShin, 0.3f},
    {HumanoidFigure::kLeftShin, HumanoidFigure::kLeftFoot, 0.23f},
    {HumanoidFigure::kRightThigh, HumanoidFigure::kRightShin, 0.3f},
    {HumanoidFigure::kRightShin, HumanoidFigure::kRightFoot, 0.23f},
};
constexpr Vec3 kPadHalf{0.29f, 0.73f, 0.17f};
constexpr Vec3 kPadCentre{0.0f, -0.8f, 0.13f};

float SegmentDistance(Vec3 p, Vec3 a, Vec3 b) {
    const Vec3 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}

// How deep the ball sinks into the hips, legs or pads, in units; 0 or less when clear of them.
float DeepestIntoLegs(const SceneObject& batter, Vec3 ball) {
    float deepest = -1e9f;
    for (const Bone& bone : kLegBones) {
        const Vec3 a = batter.Find(bone.from)->position();
        const Vec3 b = batter.Find(bone.to)->position();
        deepest = std::max(deepest, bone.radius + scenes::layout::kBallRadius - SegmentDistance(ball, a, b));
    }
    for (const char* shinPath : {HumanoidFigure::kLeftShin, HumanoidFigure::kRightShin}) {
        const SceneObject& shin = *batter.Find(shinPath);
        // The ball's centre in the pad's own axes, and its distance out of the box.
        const Vec3 local = shin.InverseTransformPoint(ball) - kPadCentre;
        const Vec3 outside = glm::max(glm::abs(local) - kPadHalf, Vec3(0.0f));
        const float out = glm::length(outside);
        const float in = std::min({kPadHalf.x - std::abs(local.x), kPadHalf.y - std::abs(local.y),
                                   kPadHalf.z - std::abs(local.z)});
        deepest = std::max(deepest, scenes::layout::kBallRadius + (out > 0.0f ? -out : in));
    }
    return deepest;
}

struct Bowled {
    float deepest = -1e9f;
    int deliveries = 0;
};

// Plays one match and watches every delivery that ends with the stumps down, from the bounce
// until the ball is past the stumps.
Bowled PlayAndWatch(const std::string& bot, unsigned seed, std::optional<float> fastScale) {
    testing_support::TempDir dir;
    QuickMatchOptions o;
    o.bot = bot;
    o.seed = seed;
    o.fastScale = fastScale;
    o.dataDir = dir.path();
    o.drawn = true;
    Bowled result;
    // This delivery's deepest so far, and whether its stumps went down.
    float deepest = -1e9f;
    bool bowled = false;
    auto close = [&] {
        if (bowled) {
            result.deepest = std::max(result.deepest, deepest);
            ++result.deliveries;
        }
        deepest = -1e9f;
        bowled = false;
    };
    o.afterFrame = [&] {
        GameManager* game = StaticManager::gameManager;
        if (!game) return;
        if (!StaticManager::isGone) {
            close();
            return;
        }
        const Ball& ball = *game->ball;
        bowled = bowled || ball.stumpsDown;
        const Vec3 at = ball.object().position();
        // From the bounce until the ball is past the stumps; a hit ball has left the batting end.
        if (!ball.departure && at.z > scenes::layout::kWicketsBackZ)
            deepest = std::max(deepest, DeepestIntoLegs(game->batter->object(), at));
    };
    std::string error;
    std::optional<QuickMatchResult> r = RunQuickMatch(o, error);
    EXPECT_TRUE(r) << error;
    close();
    return result;
}

TEST(BowledClearOfLegsTest, ABowledBallGoesPastTheLegsAndPadsNeverThroughThem) {
    struct Case {
        const char* bot;
        unsigned seed;
        std::optional<float> fastScale;
    };
    const Case cases[] = {
        {"never", 1, std::nullopt}, {"never", 2, 2.0f}, {"aim:late", 3, std::nullopt},
        {"aim:early", 4, 3.5f},     {"random", 5, std::nullopt}, {"aim:late,none,early", 6, 0.5f},
    };
    int deliveries = 0;
    float deepest = -1e9f;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bot) + " seed " + std::to_string(c.seed));
        const Bowled b = PlayAndWatch(c.bot, c.seed, c.fastScale);
        EXPECT_LE(b.deepest, 0.0f);
        deliveries += b.deliveries;
        deepest = std::max(deepest, b.deepest);
    }
    ASSERT_GE(deliveries, 50);
    std::printf("%d bowled: the ball at its deepest %.3f units into a leg or pad\n", deliveries, deepest);
}

}  // namespace
