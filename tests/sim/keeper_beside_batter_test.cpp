// The keeper and the batter are two figures in the picture, not one: from the bowler's release
// until the ball reaches the stumps, the match camera draws the keeper where he stands beside the
// batter, never behind the batter's body or over it; only the arms of a stroke or a take may
// pass across the other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "core/ball.h"
#include "core/game_manager.h"
#include "core/static_manager.h"
#include "platform/render.h"
#include "sim/quick_match_sim.h"
#include "test_support.h"

using namespace engine;

namespace {

// The picture plane in units of the focal length, so a sphere's outline stays a circle.
struct View {
    Mat4 view{1.0f};
    float focal = 1.0f;

    // Where a point is drawn and how far away it is; none behind the camera.
    std::optional<Vec3> Project(Vec3 world) const {
        const Vec4 v = view * Vec4(world, 1.0f);
        if (-v.z < 0.1f) return std::nullopt;
        return Vec3(Vec2(v.x, v.y) * (focal / -v.z), -v.z);
    }
};

// A segment of the arms, which a stroke or a take swings across the picture by design; the trunk,
// head and legs are where a figure stands.
bool OfAnArm(const BodySegment& s) {
    const std::string& joint = s.from->name();
    return joint.find("UpperArm") != std::string::npos || joint.find("Forearm") != std::string::npos ||
           joint.find("Hand") != std::string::npos;
}

// The drawn body's capsules, the arms left out, as discs along their axes.
struct Disc {
    Vec2 at;
    float radius;
};
std::vector<Disc> BodyDiscs(const View& view, const SkinnedMeshRenderer& body) {
    std::vector<Disc> discs;
    constexpr int kSamples = 8;
    for (const BodySegment& s : body.segments) {
        if (OfAnArm(s)) continue;
        const Vec3 a = s.from->position(), b = s.End();
        for (int i = 0; i <= kSamples; ++i)
            if (std::optional<Vec3> p = view.Project(glm::mix(a, b, static_cast<float>(i) / kSamples)))
                discs.push_back({Vec2(*p), s.radius * view.focal / p->z});
    }
    return discs;
}

// The narrowest gap between the two bodies in the picture, in units of the focal length; below
// zero one is drawn over the other.
float PictureGap(const View& view, const SkinnedMeshRenderer& a, const SkinnedMeshRenderer& b) {
    float gap = 1e9f;
    const std::vector<Disc> first = BodyDiscs(view, a), second = BodyDiscs(view, b);
    for (const Disc& p : first)
        for (const Disc& q : second) gap = std::min(gap, glm::length(p.at - q.at) - p.radius - q.radius);
    return gap;
}

TEST(KeeperBesideBatterTest, TheMatchCameraNeverDrawsTheKeeperOverTheBatter) {
    for (unsigned seed : {1u, 2u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        testing_support::TempDir dir;
        QuickMatchOptions o;
        o.bot = seed == 1 ? "never" : "random";
        o.seed = seed;
        o.dataDir = dir.path();
        o.drawn = true;
        float narrowest = 1e9f;
        int frames = 0;
        o.afterFrame = [&] {
            GameManager* game = StaticManager::gameManager;
            if (!game || StaticManager::isPaused != kRunning) return;
            const Ball& ball = *game->ball;
            // The delivery view, from the release (the ball out of the hand) until the stumps or
            // the bat; after that the camera goes where the ball goes.
            if (ball.object().parent() || ball.departure || ball.stumpsDown) return;
            Scene& scene = game->object().scene();
            const Camera* camera = scene.FindByName("MatchCamera")->GetComponent<Camera>();
            const auto* batter = scene.FindByName("Batter")->GetComponent<SkinnedMeshRenderer>();
            const auto* keeper = scene.FindByName("Keeper")->GetComponent<SkinnedMeshRenderer>();
            ASSERT_TRUE(camera && batter && keeper);
            const View view{camera->viewMatrix(), camera->projectionMatrix(16.0f / 9.0f)[1][1]};
            narrowest = std::min(narrowest, PictureGap(view, *batter, *keeper));
            ++frames;
        };
        std::string error;
        ASSERT_TRUE(RunQuickMatch(o, error)) << error;
        EXPECT_GT(frames, 100);
        EXPECT_GT(narrowest, 0.0f);
        std::printf("seed %u: %d frames, the keeper at the nearest %.3f focal lengths clear of the batter\n", seed,
                    frames, narrowest);
    }
}

}  // namespace
