// The delivery a player can read: over the last 400 ms before the stumps (real time, whatever the
// pace), the ball as the match camera draws it is seen against the pitch and the grass, never
// against the batter or the keeper.
// Their body capsules, dress and the bat are projected with the camera of each frame and held
// against the ball's disc. While the batter waits in his guard nothing of him may touch the disc;
// once his stroke is on its way the bat, the arms carrying it and the striding legs go to the
// ball by design, and only his head and trunk must stay clear.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "camera/camera_follow.h"
#include "core/ball.h"
#include "core/game_manager.h"
#include "core/static_manager.h"
#include "platform/animation.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/time.h"
#include "scenes/match_layout.h"
#include "sim/quick_match_sim.h"
#include "figure_pieces.h"

using namespace engine;

namespace {

constexpr double kWatchedRealSeconds = 0.4;
constexpr float kClear = 1e9f;

// The camera's picture plane: x and y in units of the focal length, so a circle stays a circle.
struct View {
    Mat4 view{1.0f};
    float focal = 1.0f;
    float nearClip = 0.1f;

    struct Projected {
        Vec2 at{0.0f};
        float depth = 0.0f;
    };
    std::optional<Projected> Project(Vec3 world) const {
        const Vec4 v = view * Vec4(world, 1.0f);
        const float depth = -v.z;
        if (depth < nearClip) return std::nullopt;
        return Projected{Vec2(v.x, v.y) * (focal / depth), depth};
    }
    float Radius(float worldRadius, float depth) const { return worldRadius * focal / depth; }
};

struct Disc {
    Vec2 at{0.0f};
    float radius = 0.0f;
};

// How far the ball's disc is from the picture of a capsule, sampled along its axis; below zero
// they overlap.
float CapsuleGap(const View& view, const Disc& ball, Vec3 a, Vec3 b, float radius) {
    float gap = kClear;
    constexpr int kSamples = 24;
    for (int i = 0; i <= kSamples; ++i) {
        std::optional<View::Projected> s = view.Project(glm::mix(a, b, static_cast<float>(i) / kSamples));
        if (s) gap = std::min(gap, glm::length(s->at - ball.at) - ball.radius - view.Radius(radius, s->depth));
    }
    return gap;
}

float Cross(Vec2 o, Vec2 p, Vec2 q) { return (p.x - o.x) * (q.y - o.y) - (p.y - o.y) * (q.x - o.x); }

// The same for a renderer's box (a sphere by its bounding box): the disc against the convex
// outline of the box's eight corners.
float BoxGap(const View& view, const Disc& ball, const SceneObject& obj, Vec3 size) {
    std::vector<Vec2> corners;
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
        std::optional<View::Projected> s = view.Project(obj.TransformPoint(corner * size));
        if (!s) return kClear;
        corners.push_back(s->at);
    }
    std::sort(corners.begin(), corners.end(), [](Vec2 p, Vec2 q) { return p.x < q.x || (p.x == q.x && p.y < q.y); });
    // Monotone chain: the hull counter-clockwise.
    std::vector<Vec2> hull(2 * corners.size());
    size_t k = 0;
    for (Vec2 p : corners) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p) <= 0) --k;
        hull[k++] = p;
    }
    for (size_t i = corners.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && Cross(hull[k - 2], hull[k - 1], corners[i]) <= 0) --k;
        hull[k++] = corners[i];
    }
    hull.resize(k - 1);
    bool inside = true;
    float nearest = kClear;
    for (size_t i = 0; i < hull.size(); ++i) {
        const Vec2 p = hull[i], pq = hull[(i + 1) % hull.size()] - p;
        if (Cross(p, p + pq, ball.at) < 0) inside = false;
        const float t = std::clamp(glm::dot(ball.at - p, pq) / std::max(glm::dot(pq, pq), 1e-12f), 0.0f, 1.0f);
        nearest = std::min(nearest, glm::length(ball.at - (p + pq * t)));
    }
    return inside ? -ball.radius : nearest - ball.radius;
}

// What of a figure a part belongs to, by the joint it hangs from.
enum Group { kTrunk, kArms, kLegs, kGroups };
Group GroupOf(const SceneObject* joint) {
    for (; joint; joint = joint->parent()) {
        const std::string& n = joint->name();
        if (n.find("Arm") != std::string::npos || n.find("Hand") != std::string::npos) return kArms;
        if (n.find("Thigh") != std::string::npos || n.find("Shin") != std::string::npos ||
            n.find("Foot") != std::string::npos)
            return kLegs;
    }
    return kTrunk;
}

// The nearest each group of a figure came to the ball's disc in one picture.
std::array<float, kGroups> FigureGaps(const View& view, const Disc& ball, const SceneObject& figure) {
    std::array<float, kGroups> gaps;
    gaps.fill(kClear);
    testing_support::ForEachDrawnPiece(
        figure,
        [&](const BodySegment& seg) {
            float& gap = gaps[GroupOf(seg.from)];
            gap = std::min(gap, CapsuleGap(view, ball, seg.from->position(), seg.End(), seg.radius));
        },
        [&](const SceneObject& at, const MeshRenderer& mesh) {
            float& gap = gaps[GroupOf(&at)];
            gap = std::min(gap, BoxGap(view, ball, at, mesh.size()));
        });
    return gaps;
}

struct Sighting {
    double at = 0.0;  // scaled seconds
    float timeScale = 1.0f;
    Vec3 ball{0.0f};
    // The line of sight, continued past the ball, comes down onto the field.
    bool onField = true;
    bool inGuard = true;
    // The chase of a hit ball had the camera: not the delivery's picture.
    bool chased = false;
    std::array<float, kGroups> batter{};
    float keeper = kClear;
};

struct Tally {
    int deliveries = 0, watchedFrames = 0;
    // Deliveries watched for less than the whole window (at 60 frames a second, 23 frames or
    // more) though the ball flew longer.
    int shortWatched = 0;
    // Frames whose picture broke the rule, with the first of them described.
    int faults = 0;
    std::string firstFault;
};

// A fault in a frame of the watched window, or nothing.
std::optional<std::string> FaultOf(const Sighting& s) {
    const char* names[] = {"trunk or head", "arms or bat", "legs"};
    for (int g = 0; g < kGroups; ++g) {
        const bool checked = s.inGuard || g == kTrunk;
        if (checked && s.batter[g] < 0.0f)
            return std::string("the ball on the batter's ") + names[g] + (s.inGuard ? " in his guard" : " in his stroke");
    }
    if (s.keeper < 0.0f) return std::string("the ball on the keeper");
    if (!s.onField) return std::string("the ball not seen against the field");
    return std::nullopt;
}

// Plays a drawn match and looks at every frame of each delivery's last 400 ms before the stumps.
Tally WatchMatch(unsigned seed, const std::string& bot, std::optional<float> fastScale) {
    QuickMatchOptions options;
    options.seed = seed;
    options.bot = bot;
    options.fastScale = fastScale;
    options.drawn = true;
    std::vector<Sighting> approach;
    Tally tally;
    // The approach has ended at the stumps (a pressed ball leaves the bat there too): the frames
    // of its last 400 ms.
    auto endApproach = [&](std::optional<double> stumpsAt) {
        if (!stumpsAt) {
            approach.clear();
            return;
        }
        ++tally.deliveries;
        int watched = 0;
        for (const Sighting& s : approach) {
            if (*stumpsAt - s.at > kWatchedRealSeconds * s.timeScale) continue;
            ++watched;
            if (s.chased) continue;
            ++tally.watchedFrames;
            if (std::optional<std::string> fault = FaultOf(s)) {
                if (tally.faults++ == 0) {
                    char when[96];
                    std::snprintf(when, sizeof when, " %.0f ms before the stumps, ball at (%.2f, %.2f, %.2f)",
                                  (*stumpsAt - s.at) / s.timeScale * 1000.0, s.ball.x, s.ball.y, s.ball.z);
                    tally.firstFault = *fault + when;
                }
            }
        }
        if (watched < 23 && watched < static_cast<int>(approach.size())) ++tally.shortWatched;
        approach.clear();
    };
    bool inApproach = false;
    options.afterFrame = [&] {
        Ball* ball = StaticManager::gameManager->ball;
        Scene& scene = ball->object().scene();
        const Rigidbody* rb = ball->object().GetComponent<Rigidbody>();
        // A scoring press hands the camera to the chase of the hit ball at once; until then the
        // delivery camera draws the approach.
        const SceneObject* cameraObj = scene.FindPath("MatchCamera");
        const bool chased = cameraObj->GetComponent<CameraFollow>()->enabled();
        const bool coming = !rb->isKinematic() && rb->velocity().z < -1.0f;
        if (!coming || ball->timing.approachEnded()) {
            if (inApproach) endApproach(ball->timing.stumpsAt());
            inApproach = false;
            return;
        }
        inApproach = true;
        Sighting s;
        s.at = ball->context().time->timeAsDouble();
        s.timeScale = ball->context().time->timeScale();
        s.ball = ball->object().position();
        s.chased = chased;
        if (chased) {
            approach.push_back(s);
            return;
        }
        const Camera* camera = cameraObj->GetComponent<Camera>();
        View view;
        view.view = camera->viewMatrix();
        view.focal = 1.0f / std::tan(glm::radians(camera->fieldOfView) * 0.5f);
        view.nearClip = camera->nearClip;
        std::optional<View::Projected> centre = view.Project(s.ball);
        ASSERT_TRUE(centre) << "the ball is behind the camera";
        const Disc disc{centre->at, view.Radius(scenes::layout::kBallRadius, centre->depth)};
        // Past the ball the line of sight runs on down to the ground inside the rope.
        const Vec3 eye = cameraObj->position();
        const Vec3 sight = s.ball - eye;
        const float reach = sight.y < 0.0f ? -eye.y / sight.y : -1.0f;
        const Vec3 ground = eye + sight * reach;
        s.onField = reach > 1.0f && glm::length(Vec2(ground.x - scenes::layout::kGroundCenter.x,
                                                     ground.z - scenes::layout::kGroundCenter.z)) <
                                        scenes::layout::kRopeRadius;
        const SceneObject* batter = scene.FindPath("Batter");
        // No stroke yet this delivery: neither a press nor the batter's own swing at "Trigger".
        s.inGuard = !StaticManager::isPressed && !StaticManager::passHitTrigger;
        s.batter = FigureGaps(view, disc, *batter);
        for (float gap : FigureGaps(view, disc, *scene.FindPath("Keeper"))) s.keeper = std::min(s.keeper, gap);
        approach.push_back(s);
    };
    std::string error;
    EXPECT_TRUE(RunQuickMatch(options, error)) << error;
    return tally;
}

TEST(BallSightTest, TheBallIsSeenAgainstTheFieldClearOfBatterAndKeeperOverTheLastFourHundredMilliseconds) {
    // Unpressed balls (the batter swings by himself at the last moment), scoring strokes, early
    // strokes that miss, random presses; the fast ball at the pace the game gives it and at the
    // slowest and quickest paces accepted.
    struct Case {
        const char* bot;
        std::optional<float> fastScale;
    };
    const Case cases[] = {{"never", std::nullopt},
                          {"aim:6,4,1,early", std::nullopt},
                          {"random", kMaxFastScale},
                          {"aim:2,3,none", kMinFastScale}};
    for (unsigned seed : {1u, 2u, 3u}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.bot) + ", seed " + std::to_string(seed) + ", fast ball at " +
                         std::to_string(c.fastScale.value_or(scenes::layout::kFastBallScale)));
            const Tally t = WatchMatch(seed, c.bot, c.fastScale);
            EXPECT_GE(t.deliveries, 10);
            EXPECT_EQ(t.shortWatched, 0);
            EXPECT_EQ(t.faults, 0) << t.firstFault;
        }
    }
}

}  // namespace
