// The swing and the ball agree, in the real scene "Game": wherever in a scoring zone the player
// presses, the bat is at its contact pose, on the ball, as the hit ball leaves, and the stroke
// follows through on the side of the button pressed; a press too early or too late, or none,
// leaves the swing plainly off the ball when the stumps go.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "core/ball.h"
#include "core/batter.h"
#include "core/game_manager.h"
#include "core/static_manager.h"
#include "engine/backends/headless/headless_app.h"
#include "engine/runtime/runtime.h"
#include "platform/animation.h"
#include "platform/physics.h"
#include "scenes/figures.h"
#include "scenes/match_hud.h"
#include "scenes/match_layout.h"
#include "scenes/scenes.h"
#include "test_support.h"

using namespace engine;

namespace {

constexpr Vec2 kOpenSpace{960.0f, 1040.0f};
constexpr int kDeliveryFrames = 60 * 20;
// The contact pose sits halfway through the swing clip.
constexpr float kContact = 0.5f;

struct Press {
    const char* name;
    // Press once the ball is at or nearer than this z (after the bounce); none when empty.
    std::optional<float> atZ;
    bool scores;
    // The swing follows through on this button's side.
    const char* button = scenes::kRightHitButtonPath;
};

// The ball's distance from the bat's blade, a segment along the bat's length.
float BatToBall(const SceneObject& bat, Vec3 ball) {
    const Vec3 half = bat.up() * (scenes::kBatLength * 0.5f);
    const Vec3 a = bat.position() - half;
    const Vec3 ab = half * 2.0f;
    const float t = std::clamp(glm::dot(ball - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(ball - (a + ab * t));
}

// Where the swing was (its state and normalised time) when the ball left the bat or the stumps
// went down.
struct Moment {
    bool hitAway = false;
    bool stumpsDown = false;
    std::string state;
    float normalizedTime = 0.0f;
    float batToBall = 0.0f;
    // How far the blade's end finished toward +x (left as the match camera sees it) of the
    // batter; none without a full swing.
    std::optional<float> finishX;
};

Moment PlayOne(HeadlessApp& app, const Press& press) {
    Moment m;
    GameManager* game = StaticManager::gameManager;
    Ball* ball = game->ball;
    Rigidbody* rb = ball->object().GetComponent<Rigidbody>();
    Animator* swing = game->batter->object().GetComponent<Animator>();
    app.Tap(kOpenSpace);
    app.Step();
    const SceneObject* bat = game->batter->object().Find(scenes::kBatPath);
    Vec3 leftFrom = ball->object().position();
    bool pressed = false;
    for (int frame = 0; frame < kDeliveryFrames && StaticManager::isPaused == kRunning; ++frame) {
        if (press.atZ && !pressed && StaticManager::isGone && ball->object().position().z <= *press.atZ)
            pressed = app.Click(press.button);
        app.Step();
        const bool away = ball->isHit && rb->velocity().z > 0.0f;
        if (away || ball->stumpsDown) {
            m.hitAway = away && !ball->stumpsDown;
            m.stumpsDown = ball->stumpsDown;
            m.state = swing->currentState();
            m.normalizedTime = swing->normalizedTime();
            m.batToBall = std::min(BatToBall(*bat, leftFrom), BatToBall(*bat, ball->object().position()));
            break;
        }
        leftFrom = ball->object().position();
    }
    while (StaticManager::isPaused == kRunning) {
        const std::string& state = swing->currentState();
        if (!m.finishX && state.rfind("Swing", 0) == 0 && swing->normalizedTime() >= 0.95f) {
            const Vec3 blade = bat->position() - bat->up() * (scenes::kBatLength * 0.5f);
            m.finishX = blade.x - game->batter->object().position().x;
        }
        app.Step();
    }
    return m;
}

TEST(SwingTimingTest, TheBatMeetsEveryHitBallAndMissesEveryOther) {
    using scenes::layout::kZones;
    namespace layout = scenes::layout;
    auto zone = [](const char* tag) {
        for (const layout::Zone& z : kZones)
            if (std::string(z.tag) == tag) return z;
        return kZones[0];
    };
    const Press presses[] = {
        {"single, entering the zone", zone("Point1").farZ, true},
        {"two, mid zone", (zone("Point2").nearZ + zone("Point2").farZ) / 2, true},
        {"three, end of the zone", zone("Point3").nearZ + 0.3f, true},
        {"four, mid zone", (zone("Point4").nearZ + zone("Point4").farZ) / 2, true},
        {"six, entering the zone", zone("Point6").farZ, true},
        {"six, at the last moment", zone("Point6").nearZ + 0.3f, true},
        {"too early: before the first zone", zone("Point1").farZ + 2.5f, false},
        {"too late: in the zero zone", zone("Point0").farZ - 0.5f, false},
        {"no press", std::nullopt, false},
        {"two, left button", (zone("Point2").nearZ + zone("Point2").farZ) / 2, true, scenes::kLeftHitButtonPath},
        {"six, left button", zone("Point6").farZ, true, scenes::kLeftHitButtonPath},
    };
    StaticManager::ResetToDefaults();
    StaticManager::selectedTeam = "Bayside Comets";
    testing_support::TempDir dir;
    HeadlessApp app{testing_support::QuietConfig(dir.path(), 4)};
    scenes::RegisterGameScenes(app.engine().runtime());
    app.LoadScene(scenes::kGameScene);
    for (const Press& press : presses) {
        SCOPED_TRACE(press.name);
        // Both the plain ball and the quicker one of each over.
        for (int repeat = 0; repeat < 2; ++repeat) {
            if (StaticManager::isPaused == kMatchOver) {
                StaticManager::ResetToDefaults();
                StaticManager::selectedTeam = "Bayside Comets";
                app.LoadScene(scenes::kGameScene);
            }
            Moment m = PlayOne(app, press);
            const bool left = std::string(press.button) == scenes::kLeftHitButtonPath;
            if (press.scores) {
                ASSERT_TRUE(m.hitAway);
                EXPECT_EQ(m.state, left ? "SwingLeft" : "Swing");
                // The stroke is paced to be at its contact pose in the very frame the ball leaves.
                EXPECT_NEAR(m.normalizedTime, kContact, 1e-3f);
                // At the contact pose the blade is on the ball: within the bat's half-width and
                // the ball's radius, and a frame's travel.
                if (std::abs(m.normalizedTime - kContact) < 0.06f) {
                    EXPECT_LT(m.batToBall, 0.8f);
                }
                // The stroke finishes on the button's side: the blade well out past the batter.
                ASSERT_TRUE(m.finishX);
                EXPECT_TRUE(left ? *m.finishX > 1.5f : *m.finishX < -0.5f) << *m.finishX;
            } else {
                ASSERT_TRUE(m.stumpsDown);
                // The bat is nowhere near the ball: still lifted, or long through.
                const bool atContact = m.state == "Swing" && std::abs(m.normalizedTime - kContact) < 0.2f;
                EXPECT_FALSE(atContact) << m.state << " at " << m.normalizedTime;
            }
        }
    }
}

}  // namespace
