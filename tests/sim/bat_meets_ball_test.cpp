// The bat meets the ball: in the frame a hit ball leaves, the blade is on it and swinging into
// it, for every pace the match accepts and every press that scores, over whole matches of
// several seeds and bots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "core/ball.h"
#include "core/batter.h"
#include "core/game_manager.h"
#include "core/static_manager.h"
#include "platform/physics.h"
#include "platform/time.h"
#include "scenes/figures.h"
#include "sim/quick_match_sim.h"
#include "test_support.h"

using namespace engine;

namespace {

// What the test reads of the bat in one frame.
struct BladeFrame {
    Vec3 bottom{0.0f};
    Vec3 along{0.0f};  // from the bottom to the top of the blade
};

BladeFrame BladeOf(const SceneObject& bat) {
    const Vec3 up = bat.up();
    const Vec3 bottom = bat.position() - up * (scenes::kBatLength * 0.5f);
    return {bottom, up * scenes::kBladeLength};
}

// Where along the blade (0 bottom, 1 top) it comes nearest to `p`.
float NearestAlong(const BladeFrame& blade, Vec3 p) {
    return std::clamp(glm::dot(p - blade.bottom, blade.along) / glm::dot(blade.along, blade.along), 0.0f, 1.0f);
}

struct Contact {
    float distance = 0.0f;
    // The blade's speed, at its point nearest the ball, against the ball's way in (toward where
    // it came from): positive when the bat swings into the ball.
    float into = 0.0f;
    float timeScale = 1.0f;
    // Degrees between where the match camera looks and the ball: the player sees the stroke.
    float offView = 0.0f;
};

// Plays one match and measures every hit ball in the frame it leaves the bat.
std::vector<Contact> PlayAndMeasure(const std::string& bot, unsigned seed, std::optional<float> fastScale,
                                    double frameRate = 60.0) {
    testing_support::TempDir dir;
    QuickMatchOptions o;
    o.bot = bot;
    o.seed = seed;
    o.fastScale = fastScale;
    o.dataDir = dir.path();
    o.frameRate = frameRate;
    // The bat is turned onto the ball only where it is drawn.
    o.drawn = true;
    std::vector<Contact> contacts;
    const SceneObject* bat = nullptr;
    const SceneObject* camera = nullptr;
    std::optional<BladeFrame> before;
    Vec3 ballWayIn{0.0f};
    bool measured = false;
    o.afterFrame = [&] {
        GameManager* game = StaticManager::gameManager;
        if (!game) return;
        // A press that does not score never has its bat turned onto the ball.
        EXPECT_FALSE(game->ball->stumpsDown && game->batter->meetsBall());
        if (!bat) bat = game->batter->object().Find(scenes::kBatPath);
        if (!camera) camera = bat->scene().FindByName("MatchCamera");
        Ball& ball = *game->ball;
        const BladeFrame now = BladeOf(*bat);
        if (!ball.departure) {
            measured = false;
            const Vec3 v = ball.object().GetComponent<Rigidbody>()->velocity();
            if (glm::length(v) > 0.0f) ballWayIn = glm::normalize(v);
        } else if (!measured && before) {
            measured = true;
            const Vec3 b = *ball.departure;
            const float s = NearestAlong(now, b);
            const Vec3 onBlade = now.bottom + now.along * s;
            const Vec3 wasOnBlade = before->bottom + before->along * s;
            const Time& clock = *bat->context().time;
            const float dt = clock.deltaTime();
            Contact c;
            c.distance = glm::length(b - onBlade);
            // The face's motion: what the blade does along its own length strikes nothing.
            const Vec3 length = glm::normalize(now.along);
            Vec3 moved = (onBlade - wasOnBlade) / dt;
            moved -= length * glm::dot(moved, length);
            c.into = glm::dot(moved, -ballWayIn);
            c.timeScale = clock.timeScale();
            c.offView = glm::degrees(std::acos(std::clamp(
                glm::dot(camera->forward(), glm::normalize(b - camera->position())), -1.0f, 1.0f)));
            contacts.push_back(c);
        }
        before = now;
    };
    std::string error;
    std::optional<QuickMatchResult> r = RunQuickMatch(o, error);
    EXPECT_TRUE(r) << error;
    return contacts;
}

TEST(BatMeetsBallTest, TheBladeIsOnEveryHitBallAsItLeavesAndSwingsIntoIt) {
    // Aims at the start of each scoring zone and random presses anywhere in them, the plain ball
    // and the fast one of each over at paces from the least to the most the match takes, and frame
    // rates either side of the usual.
    struct Case {
        const char* bot;
        unsigned seed;
        std::optional<float> fastScale;
        double frameRate;
    };
    const Case cases[] = {
        {"aim:6", 1, std::nullopt, 60}, {"aim:4", 2, std::nullopt, 60}, {"aim:1", 3, std::nullopt, 60},
        {"aim:2", 4, 2.0f, 60},         {"aim:3", 5, 1.4f, 60},         {"random", 6, std::nullopt, 60},
        {"random", 7, 3.5f, 60},        {"random", 8, 0.5f, 60},        {"aim:6,4,1,3,2", 9, 2.5f, 60},
        {"aim:6,2,4", 10, 3.5f, 30},    {"random", 11, 2.0f, 144},      {"aim:1,3,6", 12, 0.1f, 144},
    };
    std::vector<float> distances, into;
    float widestView = 0.0f;
    bool fastSeen = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bot) + " seed " + std::to_string(c.seed) + " at " + std::to_string(c.frameRate));
        for (const Contact& contact : PlayAndMeasure(c.bot, c.seed, c.fastScale, c.frameRate)) {
            SCOPED_TRACE("pace " + std::to_string(contact.timeScale));
            // The ball's centre within 0.3 of the blade's middle line: the ball is on the face.
            EXPECT_LE(contact.distance, 0.3f);
            EXPECT_GT(contact.into, 0.0f);
            EXPECT_LT(contact.offView, 15.0f);
            distances.push_back(contact.distance);
            into.push_back(contact.into);
            widestView = std::max(widestView, contact.offView);
            fastSeen = fastSeen || contact.timeScale > 1.0f;
        }
    }
    ASSERT_GE(distances.size(), 200u);
    EXPECT_TRUE(fastSeen);
    std::sort(distances.begin(), distances.end());
    std::sort(into.begin(), into.end());
    std::printf("%zu hits: distance median %.3f max %.3f; swing into the ball min %.1f median %.1f units/s; "
                "ball at most %.1f degrees off the camera's aim\n",
                distances.size(), distances[distances.size() / 2], distances.back(), into.front(), into[into.size() / 2],
                widestView);
}

}  // namespace
