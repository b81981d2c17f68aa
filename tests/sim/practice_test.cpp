// The practice nets, played headless: the colour controls lay out the markers and start the
// pitcher, the batter swings at what comes, the machine lobs onto its target along the solved arc,
// and every ball comes back for the next.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "camera/camera_controller.h"
#include "core/start_anim.h"
#include "dressing/ik_control.h"
#include "engine/backends/headless/headless_app.h"
#include "engine/runtime/runtime.h"
#include "flight/parabola_controller.h"
#include "platform/figure.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "scenes/match_layout.h"
#include "scenes/practice_scene.h"
#include "scenes/scenes.h"
#include "sim/held_ball.h"
#include "sim/practice_sim.h"
#include "test_support.h"

using namespace engine;

namespace {

PracticeResult Practise(const std::string& bot, int balls, unsigned seed,
                        const testing_support::TempDir& dir) {
    PracticeOptions options;
    options.bot = bot;
    options.balls = balls;
    options.seed = seed;
    options.dataDir = dir.path();
    std::string error;
    std::optional<PracticeResult> result = RunPractice(options, error);
    EXPECT_TRUE(result) << error;
    return result ? *result : PracticeResult{};
}

// The marker rows of the nets come nearer the batter row by row.
float RowZ(int row) { return 24.0f - 2.5f * static_cast<float>(row - 1); }

TEST(PracticeTest, ColoursLayOutTheirRowAndThePitcherBowlsAtASwingingBatter) {
    testing_support::TempDir dir;
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        PracticeResult r = Practise("green,orange,red,again", 8, seed, dir);
        ASSERT_EQ(r.balls.size(), 8u);
        // Every animation event and control of the nets found its receiver.
        EXPECT_EQ(r.warnings, 0);
        for (size_t i = 0; i < r.balls.size(); ++i) {
            const PracticeBallReport& b = r.balls[i];
            SCOPED_TRACE(b.control + " ball " + std::to_string(i + 1));
            // Rows by state: green 0 or 1 (rows 1, 2), orange 2 or 3 (rows 2, 3), red 5 (row 5).
            const int row[] = {1, 2, 2, 3, 4, 5, 6};
            if (b.control == "green") {
                EXPECT_TRUE(b.state == 0 || b.state == 1);
            } else if (b.control == "orange") {
                EXPECT_TRUE(b.state == 2 || b.state == 3);
            } else {
                EXPECT_EQ(b.state, 5);
            }
            ASSERT_EQ(b.markers.size(), 3u);
            for (Vec3 m : b.markers) EXPECT_FLOAT_EQ(m.z, RowZ(row[b.state]));
            EXPECT_TRUE(b.released);
            ASSERT_TRUE(b.bounce);
            // Pitched on the nets' strip, short of the batter, and he swung at it.
            EXPECT_LT(std::abs(b.bounce->x), 5.0f);
            EXPECT_GT(b.bounce->z, 3.0f);
            EXPECT_LT(b.bounce->z, 30.0f);
            EXPECT_TRUE(b.batterSwung);
        }
    }
}

TEST(PracticeTest, MachineLobsOntoItsTargetInTheSolvedTimeEveryTime) {
    testing_support::TempDir dir;
    PracticeResult r = Practise("machine", 3, 1, dir);
    ASSERT_EQ(r.balls.size(), 3u);
    for (const PracticeBallReport& b : r.balls) {
        ASSERT_TRUE(b.bounce && b.target && b.solvedMs);
        // It touches down a ball's radius above the target, a moment before the solved time.
        EXPECT_LT(std::hypot(b.bounce->x - b.target->x, b.bounce->z - b.target->z), 0.3f);
        EXPECT_NEAR(*b.bounceMs, *b.solvedMs, 0.03 * *b.solvedMs);
    }
}

// The pitcher's ball frame by frame from a colour's click to a little after the release: its path,
// the gap from the drawn palm to it, and its trail's points.
HeldBall WatchThePitchersBall(bool reach) {
    testing_support::TempDir dir;
    HeadlessApp app(testing_support::QuietConfig(dir.path(), 1));
    scenes::RegisterGameScenes(app.engine().runtime());
    app.LoadScene("Practice");
    Scene& scene = app.scene();
    scene.FindPath("Bowler")->GetComponent<IKControl>()->SetEnabled(reach);
    // The action holds the ball away from where the drawn hand's own keys put it, so only the IK
    // brings the hand there.
    SceneObject& grip = *scene.FindPath("Bowler/BallCarrierHips/Spine/Chest/BallCarrier/Forearm/Grip");
    grip.SetLocalPosition(grip.localPosition() + Vec3(0.5f, 0.1f, 0.4f));
    SceneObject& palm = *scene.FindPath("Bowler/" + std::string(HumanoidFigure::kRightHand) + "/Palm");
    SceneObject& ball = *scene.FindPath("Bowler/BallCarrierHips/Spine/Chest/BallCarrier/Forearm/Grip/Ball");
    auto& trail = *ball.GetComponent<TrailRenderer>();
    app.Step();
    EXPECT_TRUE(app.Click(std::string(scenes::kPracticeColoursPath) + scenes::kPracticeColours[0]));
    HeldBall seen;
    for (int frame = 0; frame < 600 && (!seen.releaseFrame || frame < int(seen.releaseFrame) + 10); ++frame) {
        app.Step();
        if (!seen.releaseFrame && !ball.parent()) seen.releaseFrame = seen.path.size();
        seen.path.push_back(ball.position());
        seen.palmGap.push_back(glm::distance(palm.position(), ball.position()));
        seen.trailPoints.push_back(trail.points().size());
    }
    return seen;
}

TEST(PracticeTest, PitchersHandReachesForTheHeldBallWhichDrawsNoTrailAndNeverMoves) {
    const HeldBall reached = WatchThePitchersBall(true);
    const HeldBall free = WatchThePitchersBall(false);
    ASSERT_GT(reached.releaseFrame, 30u);
    ExpectTheHandHoldsTheBallWithoutMovingIt(reached, free);
    // Let go at the release: the ball flies on, drawing its streak, and the hand follows through.
    EXPECT_GT(reached.palmGap.back(), 1.0f);
    EXPECT_GE(reached.trailPoints.back(), 2u);
}

TEST(PracticeTest, SameSeedPractisesTheSame) {
    testing_support::TempDir dir;
    EXPECT_EQ(PracticeJson(Practise("random", 6, 4, dir)), PracticeJson(Practise("random", 6, 4, dir)));
}

}  // namespace

namespace {

// The nets' lob: a scripted arc from the pitcher's end that bounces once on the strip, with the
// practice camera turned onto it a fifth of a second after LOB, as at the pitcher's release.
TEST(PracticeTest, TheLobFliesItsArcAndTheCameraTurnsToItAFifthOfASecondLater) {
    testing_support::TempDir dir;
    HeadlessApp app(testing_support::QuietConfig(dir.path(), 1));
    scenes::RegisterGameScenes(app.engine().runtime());
    app.LoadScene("Practice");
    Scene& scene = app.scene();
    SceneObject* cameraObj = scene.FindPath("PracticeCamera");
    const auto controllers = cameraObj->GetComponents<CameraController>();
    ASSERT_EQ(controllers.size(), 2u);
    CameraController* pitcherView = controllers[0];
    CameraController* lobView = controllers[1];
    SceneObject* lobBall = scene.FindPath("LobBall");
    auto* flight = lobBall->GetComponent<ParabolaController>();
    Animator* batter = scene.FindPath("SwingStartVolume")->GetComponent<StartAnim>()->hitter;
    app.Step();

    // Twice: the second lob flies and turns the camera just as the first did.
    for (int lob = 0; lob < 2; ++lob) {
        SCOPED_TRACE(lob);
        ASSERT_TRUE(app.Click(scenes::kPracticeLobPath));
        app.Step();
        const Vec3 release = scene.FindPath("LobArc/Lob1")->position();
        const Vec3 held = cameraObj->position();
        const float viewY = lobView->camY;
        app.StepSeconds(0.15);
        // Waiting in the hand, watched from where the camera was.
        EXPECT_LT(glm::length(lobBall->position() - release), 1e-4f);
        EXPECT_FALSE(pitcherView->enabled());
        EXPECT_EQ(lobView->target, nullptr);
        EXPECT_LT(glm::length(cameraObj->position() - held), 1e-4f);
        app.StepSeconds(0.1);
        EXPECT_EQ(lobView->target, lobBall);
        EXPECT_EQ(lobView->camY, viewY - 8.0f);

        float lowestBeforeBatter = 1e9f;
        float swingStartZ = 1e9f;
        float longestStreak = 0.0f;
        bool wasSwinging = batter->currentState() == "Swing";
        ASSERT_TRUE(app.RunUntil(
            [&] {
                // Followed all the way at the lob's offset, through the pitcher's idle loop.
                EXPECT_LT(
                    glm::length(cameraObj->position() -
                                (lobBall->position() + Vec3(lobView->camX, lobView->camY, lobView->camZ))),
                    3.0f);
                const bool swinging = batter->currentState() == "Swing";
                if (swinging && !wasSwinging) swingStartZ = lobBall->position().z;
                wasSwinging = swinging;
                if (lobBall->position().z > 8.0f)
                    lowestBeforeBatter = std::min(lowestBeforeBatter, lobBall->position().y);
                for (const TrailRenderer::Point& p : lobBall->GetComponent<TrailRenderer>()->points())
                    longestStreak = std::max(longestStreak, glm::length(p.position - lobBall->position()));
                return !flight->Animation;
            },
            60 * 5));
        // The batter played at it as it came to him, as at the pitcher's balls.
        EXPECT_LT(swingStartZ, 6.0f);
        EXPECT_GT(swingStartZ, 2.0f);
        // It pitched on the strip and ended in the back net, above the ground.
        EXPECT_LT(lowestBeforeBatter, 0.5f);
        EXPECT_LT(glm::length(lobBall->position() - scene.FindPath("LobArc/Lob5")->position()), 1.5f);
        EXPECT_GT(lobBall->position().y, 2.0f * scenes::layout::kBallRadius);
        // A short streak behind the ball, never a long stretch of its arc at once.
        EXPECT_GT(longestStreak, 2.0f);
        EXPECT_LT(longestStreak, 8.0f);
        // The batter back in his stance before the next.
        app.StepSeconds(1.5);
    }

    // The pitcher's next ball gives the picture back to the pitcher's controller.
    ASSERT_TRUE(app.Click(scenes::kPracticeAgainPath));
    app.Step();
    EXPECT_TRUE(pitcherView->enabled());
    EXPECT_FALSE(lobView->enabled());
}

// Whichever control sends the ball, before any colour has been chosen or after, the batter swings
// at it and is back in his guard before the next.
TEST(PracticeTest, TheBatterSwingsAtEveryBallAndComesBackToHisGuard) {
    const std::string colour = std::string(scenes::kPracticeColoursPath) + scenes::kPracticeColours[0];
    struct Case {
        const char* name;
        std::vector<std::string> controls;
    };
    const Case cases[] = {
        {"again before a colour", {scenes::kPracticeAgainPath}},
        {"a colour, then again", {colour, scenes::kPracticeAgainPath}},
        {"the lob, then again", {scenes::kPracticeLobPath, scenes::kPracticeAgainPath}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir dir;
        HeadlessApp app(testing_support::QuietConfig(dir.path(), 1));
        scenes::RegisterGameScenes(app.engine().runtime());
        app.LoadScene("Practice");
        Animator* batter = app.scene().FindPath("SwingStartVolume")->GetComponent<StartAnim>()->hitter;
        app.Step();
        for (const std::string& control : c.controls) {
            SCOPED_TRACE(control);
            ASSERT_TRUE(app.Click(control));
            bool swung = false;
            for (int frame = 0; frame < 60 * 4; ++frame) {
                app.Step();
                swung = swung || batter->currentState() == "Swing";
            }
            EXPECT_TRUE(swung);
            EXPECT_EQ(batter->currentState(), "Hitter_Idle");
        }
    }
}

}  // namespace

namespace {

// What a colour looks like to a player: the strongest channel and, for orange, red over green over blue.
bool LooksLike(const std::string& name, Color c) {
    if (name == "Green") return c.g > c.r && c.g > c.b;
    if (name == "Orange") return c.r > c.g && c.g > c.b && c.g > 0.35f * c.r;
    if (name == "Red") return c.r > 2 * c.g && c.r > 2 * c.b;
    return false;
}

TEST(PracticeTest, TheMarkersTakeTheColourOfTheControlThatLaidThemOut) {
    testing_support::TempDir dir;
    HeadlessApp app(testing_support::QuietConfig(dir.path(), 1));
    scenes::RegisterGameScenes(app.engine().runtime());
    app.LoadScene("Practice");
    app.Step();
    auto markerColour = [&](int stack) {
        return app.scene().FindPath("Stack" + std::to_string(stack))->GetComponent<MeshRenderer>()->material().color;
    };
    // Before any choice the markers stand for none of the colours.
    for (int s = 1; s <= 3; ++s)
        for (const char* colour : scenes::kPracticeColours) EXPECT_FALSE(LooksLike(colour, markerColour(s))) << colour;
    // Each control, and back to the first: the markers follow the last one pressed.
    for (const char* colour : {"Green", "Orange", "Red", "Green"}) {
        SCOPED_TRACE(colour);
        const std::string path = std::string(scenes::kPracticeColoursPath) + colour;
        const Color button = app.scene().FindPath(path)->GetComponent<Image>()->color();
        EXPECT_TRUE(LooksLike(colour, button));
        ASSERT_TRUE(app.Click(path));
        app.Step();
        for (int s = 1; s <= 3; ++s) {
            const Color c = markerColour(s);
            EXPECT_TRUE(c.r == button.r && c.g == button.g && c.b == button.b) << "stack " << s;
        }
    }
}

}  // namespace
