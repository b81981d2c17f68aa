// The match camera in the scene "Game": a hit ball is chased no further than the rope, a
// fielder's return throw takes the camera, and the next delivery opens on the delivery view again.
// The matches here are drawn (options.drawn): the simulator leaves the camera still.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "camera/camera_controller.h"
#include "camera/hit_follow.h"
#include "core/ball.h"
#include "core/game_manager.h"
#include "core/static_manager.h"
#include "dressing/crease_runner.h"
#include "flight/ball_throw_control.h"
#include "flight/parabola_controller.h"
#include "flight/return_throw.h"
#include "engine/backends/headless/headless_app.h"
#include "platform/figure.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "scenes/figures.h"
#include "scenes/match_layout.h"
#include "sim/quick_match_sim.h"
#include "test_support.h"

using namespace engine;

namespace {

TEST(MatchCameraTest, ChasesAHitBallAndReturnsToTheDeliveryViewForTheNextBall) {
    QuickMatchOptions options;
    options.bot = "aim:6";
    options.drawn = true;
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

float FromGroundCenter(Vec3 p) {
    return glm::length(Vec2(p.x - scenes::layout::kGroundCenter.x, p.z - scenes::layout::kGroundCenter.z));
}

TEST(MatchCameraTest, TheChaseStopsAtTheRopeWhenTheBallGoesOver) {
    // A four runs over the rope before the return throw; a six is still in the air when the throw
    // takes the camera.
    const struct {
        const char* bot;
        bool chaseReachesRope;
    } cases[] = {{"aim:4", true}, {"aim:6", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bot);
        QuickMatchOptions options;
        options.bot = c.bot;
        options.drawn = true;
        bool hit = false, done = false, lookedDown = false;
        float farthestBall = 0.0f, farthestCamera = 0.0f, highestOverRope = 0.0f;
        options.afterFrame = [&] {
            Ball* ball = StaticManager::gameManager->ball;
            if (done) return;
            if (!ball->isHit) {
                done = hit;
                return;
            }
            hit = true;
            SceneObject* camera = ball->object().scene().FindPath("MatchCamera");
            farthestBall = std::max(farthestBall, FromGroundCenter(ball->object().position()));
            // Until the return throw takes the camera away from the chase.
            if (camera->GetComponent<CameraController>()->enabled())
                farthestCamera = std::max(farthestCamera, FromGroundCenter(camera->position()));
            // Once a ball in the air is over the rope: the camera stands low and looks out at the
            // stands, not down on them from the chase's height.
            if (FromGroundCenter(ball->object().position()) > scenes::layout::kRopeRadius &&
                StaticManager::isPaused == kRunning && ball->object().position().y > 3.0f) {
                highestOverRope = std::max(highestOverRope, camera->position().y);
                lookedDown = lookedDown || camera->forward().y < 0.0f;
            }
        };
        std::string error;
        ASSERT_TRUE(RunQuickMatch(options, error)) << error;
        ASSERT_TRUE(hit);
        EXPECT_GT(farthestBall, scenes::layout::kRopeRadius + 20.0f) << "the ball never cleared the rope";
        // Never a step over the rope into the stands; a four's chase goes right up to it.
        EXPECT_LE(farthestCamera, scenes::layout::kRopeRadius);
        if (c.chaseReachesRope) {
            EXPECT_GT(farthestCamera, scenes::layout::kRopeRadius - 30.0f);
        } else {
            EXPECT_GT(highestOverRope, 0.0f) << "the ball never went over in the air";
            EXPECT_LT(highestOverRope, 10.0f);
            EXPECT_FALSE(lookedDown);
        }
    }
}

// What one delivery's return throw did, watched frame by frame.
struct ThrowWatch {
    double pressAt = -1.0, throwAt = -1.0, cameraChangeAt = -1.0, reportAt = -1.0, shownAt = -1.0;
    float shownFromRelease = FLT_MAX;
    // From the pick-up to the release, the farthest the thrown ball was from the thrower's hand.
    float heldOffHand = 0.0f;
    float releaseFromFielder = FLT_MAX;
    // At the pick-up, how far the ball in his hand is from where the match ball was.
    float pickUpFromBall = FLT_MAX;
    float endFromGloves = FLT_MAX;
    float cameraToThrownBall = FLT_MAX;
    // In the frame the camera changes to the throw: how far it stands from the thrown ball, and
    // whether it looks straight at it.
    float cameraToThrownBallAtCut = FLT_MAX;
    bool thrownBallAheadAtCut = false;
    // The fielder was throwing, and his hand let the ball go.
    bool throwerInAction = false;
    float releaseFromHand = FLT_MAX;
    // The longest the thrown ball's streak drew behind it, and whether any of its points lay
    // off the throw's own flight.
    float longestStreak = 0.0f;
    bool streakLeftTheThrow = false;
    bool matchBallShownDuringFlight = false;
    bool twoBallsShown = false;
    bool backForNextBall = false;
    // How squarely (the cosine, level) the fielder turned furthest from the ball faces it as the
    // throw starts, and the thrower the keeper's gloves as he lets the throw go.
    float fieldersFacingBall = -2.0f;
    float throwerFacingGloves = -2.0f;
};

// The cosine of the level angle between where `who` faces and the way to `at`.
float Facing(const SceneObject& who, Vec3 at) {
    const Vec3 f = who.forward(), to = at - who.position();
    return glm::dot(glm::normalize(Vec2(f.x, f.z)), glm::normalize(Vec2(to.x, to.z)));
}

ThrowWatch WatchFirstReturn(const std::string& bot) {
    ThrowWatch w;
    QuickMatchOptions options;
    options.bot = bot;
    options.drawn = true;
    bool reported = false, checkedReset = false;
    options.afterFrame = [&] {
        if (checkedReset) return;
        GameManager* game = StaticManager::gameManager;
        Ball* ball = game->ball;
        Scene& scene = ball->object().scene();
        auto* ret = scene.FindByName("ReturnArc")->GetComponent<ReturnThrow>();
        SceneObject& thrown = ret->throwControl->parabolaController->object();
        const bool thrownShown = thrown.GetComponent<MeshRenderer>()->enabled();
        const bool matchShown = ball->object().GetComponent<MeshRenderer>()->enabled();
        const double now = ball->object().context().time->timeAsDouble();
        if (ball->isHit && w.pressAt < 0.0) w.pressAt = now;
        // The report stops the clock and waits for the next tap.
        if (w.pressAt >= 0.0 && w.reportAt < 0.0 && StaticManager::isPaused != kRunning) w.reportAt = now;
        if (thrownShown && matchShown) w.twoBallsShown = true;
        if (thrownShown) {
            const Vec3 from = ret->markers[0]->position(), to = ret->markers[2]->position();
            const float top = ret->markers[1]->position().y;
            for (const TrailRenderer::Point& p : thrown.GetComponent<TrailRenderer>()->points()) {
                w.longestStreak = std::max(w.longestStreak, glm::length(p.position - thrown.position()));
                // Between the release and the gloves along the ground, and not far over the top marker
                // (the arc's vertex lies a little above it when its ends are not level).
                const Vec2 along(to.x - from.x, to.z - from.z), at(p.position.x - from.x, p.position.z - from.z);
                const float t = glm::dot(at, along) / glm::dot(along, along);
                if (t < -1e-3f || t > 1.0f + 1e-3f || p.position.y > top + 1.0f) w.streakLeftTheThrow = true;
            }
        }
        if (thrownShown && w.shownAt < 0.0) w.shownAt = now;
        if (ret->thrower() && w.cameraChangeAt < 0.0) {
            SceneObject* hand = ret->thrower()->Find(HumanoidFigure::kRightHand);
            w.heldOffHand = std::max(w.heldOffHand, glm::length(thrown.position() - hand->position()));
        }
        if (ret->throwCamera->target && w.cameraChangeAt < 0.0) {
            w.cameraChangeAt = now;
            w.shownFromRelease = glm::length(thrown.position() - ret->markers[0]->position());
            SceneObject* camera = scene.FindPath("MatchCamera");
            w.cameraToThrownBallAtCut = glm::length(camera->position() - thrown.position());
            w.thrownBallAheadAtCut =
                glm::dot(camera->forward(), glm::normalize(thrown.position() - camera->position())) > 0.9995f;
            auto* action = ret->thrower()->GetComponent<Animator>();
            w.throwerInAction = action && action->currentState() == "Throw";
            SceneObject* hand = ret->thrower()->Find(HumanoidFigure::kRightHand);
            w.releaseFromHand = glm::length(thrown.position() - hand->position());
            w.throwerFacingGloves = Facing(*ret->thrower(), ret->keeperGloves->position());
        }
        // The throw starts as a fielder takes the ball: the thrown ball is placed in his hand.
        if (ret->thrower() && w.throwAt < 0.0) {
            w.throwAt = now;
            w.fieldersFacingBall = 1.0f;
            for (SceneObject* f : ret->fielders)
                if (f != ret->thrower())
                    w.fieldersFacingBall = std::min(w.fieldersFacingBall, Facing(*f, ball->object().position()));
            SceneObject* hand = ret->thrower()->Find(HumanoidFigure::kRightHand);
            w.releaseFromFielder = glm::length(thrown.position() - hand->position());
            w.pickUpFromBall = glm::length(thrown.position() - ball->object().position());
        }
        // Until the result: behind the scoreboard the camera shows the whole ground.
        if (w.cameraChangeAt >= 0.0 && ball->isHit && StaticManager::isPaused == kRunning) {
            if (matchShown) w.matchBallShownDuringFlight = true;
            SceneObject* camera = scene.FindPath("MatchCamera");
            w.cameraToThrownBall = glm::length(camera->position() - thrown.position());
            w.endFromGloves = glm::length(thrown.position() - ret->keeperGloves->position());
        }
        if (w.reportAt >= 0.0) reported = true;
        if (reported && !ball->isHit && ball->object().parent()) {
            // The next delivery's reset: one ball again, and the delivery's own view.
            auto* delivery = scene.FindPath("MatchCamera")->GetComponent<CameraController>();
            w.backForNextBall = matchShown && !thrownShown && delivery->enabled() &&
                                !ret->throwCamera->enabled() && delivery->target == &ball->object();
            checkedReset = true;
        }
    };
    std::string error;
    EXPECT_TRUE(RunQuickMatch(options, error)) << error;
    return w;
}

TEST(MatchCameraTest, AFielderReturnsAScoringHitToTheKeeperAndTheCameraFollowsTheThrow) {
    for (const char* bot : {"aim:1", "aim:2", "aim:3"}) {
        SCOPED_TRACE(bot);
        const ThrowWatch w = WatchFirstReturn(bot);
        ASSERT_GE(w.pressAt, 0.0);
        ASSERT_GE(w.throwAt, 0.0) << "no return throw";
        ASSERT_GE(w.cameraChangeAt, 0.0) << "the throw never turned the camera";
        // He picks the ball up where it is: from then on it is in his hand, and it is first seen
        // there, the match ball gone in the same frame.
        EXPECT_LT(w.pickUpFromBall, 3.0f);
        EXPECT_EQ(w.shownAt, w.throwAt);
        EXPECT_LT(w.releaseFromFielder, 1e-3f);
        EXPECT_LT(w.heldOffHand, 1e-3f);
        // He lets it go a fifth of a second later (to a frame), as the camera turns to it.
        EXPECT_NEAR(w.cameraChangeAt - w.throwAt, 0.2, 1.0 / 60.0 + 1e-6);
        EXPECT_LT(w.shownFromRelease, 1e-3f);
        // From the thrower's hand, in the middle of his throwing action.
        EXPECT_TRUE(w.throwerInAction);
        EXPECT_LT(w.releaseFromHand, 1e-3f);
        // The fielders watch the ball, and the thrower turns to the keeper to throw.
        EXPECT_GT(w.fieldersFacingBall, 0.99f) << "fielders facing the ball: " << w.fieldersFacingBall;
        EXPECT_GT(w.throwerFacingGloves, 0.99f);
        // That frame is already drawn from the throw's view, the thrown ball ahead.
        EXPECT_LT(w.cameraToThrownBallAtCut, 30.0f);
        EXPECT_TRUE(w.thrownBallAheadAtCut);
        // The whole return lands in the keeper's gloves before the result is reported.
        EXPECT_LT(w.endFromGloves, 1.0f);
        // Two seconds after the press, give or take the frames each is seen in.
        EXPECT_LT(w.reportAt - w.pressAt, 2.0 + 2.0 / 60.0 + 1e-6);
        EXPECT_GT(w.reportAt, w.cameraChangeAt);
        // The camera follows the thrown ball, and the player sees one ball at a time.
        EXPECT_LT(w.cameraToThrownBall, 30.0f);
        EXPECT_FALSE(w.matchBallShownDuringFlight);
        EXPECT_FALSE(w.twoBallsShown);
        // A short streak behind the ball along its own flight, never a line back across the ground.
        EXPECT_GT(w.longestStreak, 2.0f);
        EXPECT_LT(w.longestStreak, 12.0f);
        EXPECT_FALSE(w.streakLeftTheThrow);
        EXPECT_TRUE(w.backForNextBall);
    }
}

// Out, nothing comes back; a six is still in the stands when a return could last start and be in
// the gloves before the result, and a four is over the rope before any fielder can reach it.
TEST(MatchCameraTest, NothingIsThrownBackWhenTheBatterIsOutOrTheBallIsInTheStands) {
    for (const char* bot : {"aim:late", "never", "aim:early", "aim:6", "aim:4"}) {
        SCOPED_TRACE(bot);
        const ThrowWatch w = WatchFirstReturn(bot);
        if (std::string(bot) != "never") {
            EXPECT_GE(w.pressAt, 0.0) << "never pressed";
        }
        EXPECT_LT(w.throwAt, 0.0);
        EXPECT_LT(w.cameraChangeAt, 0.0);
    }
}

// Where a world point shows on the screen, in the HUD's reference pixels; none when behind the camera.
std::optional<Vec2> OnScreen(const Camera& camera, Vec3 world) {
    const Vec4 clip = camera.projectionMatrix(camera.aspect()) * camera.viewMatrix() * Vec4(world, 1.0f);
    if (clip.w <= 0.0f) return std::nullopt;
    const Vec3 ndc = Vec3(clip) / clip.w;
    return Vec2((ndc.x + 1.0f) * 0.5f * kReferenceWidth, (1.0f - ndc.y) * 0.5f * kReferenceHeight);
}

bool InPicture(const Mat4& viewProjection, Vec3 world) {
    const Vec4 clip = viewProjection * Vec4(world, 1.0f);
    if (clip.w <= 0.0f) return false;
    const Vec3 ndc = Vec3(clip) / clip.w;
    return std::abs(ndc.x) <= 1.0f && std::abs(ndc.y) <= 1.0f;
}

// Where the line along the ground from `from` through `through` meets the rope; `from` itself when
// the two stand together.
Vec3 RopeBeyond(Vec3 from, Vec3 through) {
    namespace layout = scenes::layout;
    const Vec2 d(through.x - from.x, through.z - from.z);
    if (glm::length(d) < 1.0f) return from;
    const Vec2 u = glm::normalize(d), o(from.x - layout::kGroundCenter.x, from.z - layout::kGroundCenter.z);
    // |o + u t| = R for the t ahead.
    const float b = glm::dot(o, u), c = glm::dot(o, o) - layout::kRopeRadius * layout::kRopeRadius;
    const float t = -b + std::sqrt(std::max(b * b - c, 0.0f));
    return {from.x + u.x * t, 0.0f, from.z + u.y * t};
}

TEST(MatchCameraTest, ARunIsChasedWithTheBallTheFielderWhoReturnsItAndTheStandsInView) {
    // Singles, twos and threes, each fielded by the fielder who runs to the ball.
    for (const char* bot : {"aim:1", "aim:2", "aim:3"}) {
        SCOPED_TRACE(bot);
        QuickMatchOptions options;
        options.bot = bot;
        options.drawn = true;
        int framesOffBat = 0, checkedThrows = 0;
        // The chase's pictures of this delivery, once settled, with where the ball and the
        // fielder running to it were, and the rope behind him as the chase looks at him.
        struct Picture {
            Mat4 viewProjection;
            Vec3 ball, feet, head, rope;
        };
        std::vector<Picture> pictures;
        std::string missing;
        options.afterFrame = [&] {
            Ball* ball = StaticManager::gameManager->ball;
            if (!ball->isHit) {
                framesOffBat = 0;
                pictures.clear();
                return;
            }
            Scene& scene = ball->object().scene();
            SceneObject* cameraObj = scene.FindPath("MatchCamera");
            const HitFollow* chase = cameraObj->GetComponent<HitFollow>();
            const ReturnThrow* ret = scene.FindByName("ReturnArc")->GetComponent<ReturnThrow>();
            if (chase->watchingThrow()) {
                // The throw names the fielder: he was in the chase's picture all along.
                if (pictures.empty() || !ret->thrower() || !missing.empty()) return;
                if (ret->thrower() != ret->chaser()) missing = "the fielder who ran to the ball";
                for (const Picture& p : pictures) {
                    if (!InPicture(p.viewProjection, p.ball)) missing = "the ball";
                    if (!InPicture(p.viewProjection, p.feet)) missing = "the fielder's feet";
                    if (!InPicture(p.viewProjection, p.head)) missing = "the fielder's head";
                    // The rope behind him, and the stand above it.
                    if (!InPicture(p.viewProjection, p.rope)) missing = "the rope";
                    if (!InPicture(p.viewProjection, p.rope + Vec3(0.0f, 5.0f, 0.0f))) missing = "the stand";
                }
                pictures.clear();
                ++checkedThrows;
                return;
            }
            // The chase, until he has the ball in his hand.
            if (!ret->chaser() || ret->thrower()) return;
            if (++framesOffBat < 15) return;
            const Camera& camera = *cameraObj->GetComponent<Camera>();
            const Vec3 at = ball->object().position(), feet = ret->chaser()->position();
            pictures.push_back({camera.projectionMatrix(camera.aspect()) * camera.viewMatrix(), at, feet,
                                ret->chaser()->Find(HumanoidFigure::kHead)->position(), RopeBeyond(at, feet)});
        };
        std::string error;
        ASSERT_TRUE(RunQuickMatch(options, error)) << error;
        EXPECT_GT(checkedThrows, 3);
        EXPECT_EQ(missing, "") << missing << " is out of the picture";
    }
}

TEST(MatchCameraTest, TheResultPopUpNeverHidesTheBallTheKeeperOrTheBatter) {
    // Runs chased and thrown back into the gloves, a six in the stands, and an out at the stumps.
    for (const char* bot : {"aim:4", "aim:1", "aim:3", "aim:6", "never"}) {
        SCOPED_TRACE(bot);
        QuickMatchOptions options;
        options.bot = bot;
        options.drawn = true;
        int shownFrames = 0, deliveries = 0;
        bool wasShown = false;
        std::string covered;
        options.afterFrame = [&] {
            if (deliveries >= 2 || !covered.empty()) return;
            Ball* ball = StaticManager::gameManager->ball;
            Scene& scene = ball->object().scene();
            SceneObject* popUp = scene.FindPath("Canvas/ScoreUI");
            const bool shown = popUp->activeInHierarchy();
            if (wasShown && !shown) ++deliveries;
            wasShown = shown;
            if (!shown) return;
            ++shownFrames;
            const Camera& camera = *scene.FindPath("MatchCamera")->GetComponent<Camera>();
            // A little room around it: a head or a ball just at its edge reads as hidden too.
            Rect box = popUp->GetComponent<RectTransform>()->ScreenRect();
            box = {box.x - 40.0f, box.y - 40.0f, box.width + 80.0f, box.height + 80.0f};
            auto hides = [&](const char* what, Vec3 at) {
                const std::optional<Vec2> p = OnScreen(camera, at);
                if (p && p->x > box.x && p->x < box.x + box.width && p->y > box.y && p->y < box.y + box.height)
                    covered = what;
            };
            SceneObject* thrown = scene.FindByName("ReturnBall");
            if (thrown->GetComponent<MeshRenderer>()->enabled()) hides("the thrown ball", thrown->position());
            if (ball->object().GetComponent<MeshRenderer>()->enabled()) hides("the ball", ball->object().position());
            hides("the keeper's head", scene.FindPath(std::string("Keeper/") + HumanoidFigure::kHead)->position());
            hides("the keeper's gloves", scene.FindByName("BallInGloves")->position());
            // Whichever batter stands at the batter's end; one running his runs goes where the
            // runs take him, past the pop-up too.
            for (const char* name : {"Batter", scenes::kNonStrikerName}) {
                SceneObject* batter = scene.FindByName(name);
                if (batter->GetComponent<CreaseRunner>()->running() || batter->position().z > 10.0f) continue;
                hides("the batter's head", batter->Find(HumanoidFigure::kHead)->position());
            }
            hides("the stumps", Vec3(0.0f, 1.4f, 0.0f));
        };
        std::string error;
        ASSERT_TRUE(RunQuickMatch(options, error)) << error;
        EXPECT_GT(shownFrames, 50);
        EXPECT_EQ(covered, "") << "the pop-up hides " << covered;
    }
}

// A camera close to the bowler's head or chest does not draw his body or dress; stepped back, it
// draws them again.
TEST(MatchCameraTest, TheBowlerIsHiddenOnlyFromACameraAtHisHead) {
    testing_support::TempDir dir;
    HeadlessApp app{testing_support::QuietConfig(dir.path(), 1)};
    scenes::Figure bowler;
    SceneObject* eye = nullptr;
    app.RegisterScene("S", [&](Scene& s) {
        bowler = scenes::BuildBowler(s, {0, 0, 0}, {0, 0, 0});
        eye = s.CreateObject("Eye");
        bowler.root->AddComponent<scenes::HideNearCamera>()->camera = eye;
    });
    app.LoadScene("S");
    app.Step();
    const SceneObject* head = bowler.root->Find(HumanoidFigure::kHead);
    const SceneObject* helmetless = bowler.root->Find(std::string(HumanoidFigure::kHead) + "/DressHair");
    ASSERT_NE(helmetless, nullptr);
    const struct {
        Vec3 fromHead;
        bool drawn;
    } cases[] = {{{0, 0, 2}, false}, {{0, 0, 20}, true}, {{2, 1, 0}, false}, {{-15, 3, 0}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fromHead.x + c.fromHead.z);
        eye->SetPosition(head->position() + c.fromHead);
        app.Step();
        EXPECT_EQ(bowler.root->GetComponent<SkinnedMeshRenderer>()->enabled(), c.drawn);
        EXPECT_EQ(helmetless->GetComponent<MeshRenderer>()->enabled(), c.drawn);
    }
}

// After the release the delivery camera follows the ball down the pitch, off to the side of the
// bowler's follow-through: wherever it comes close enough to look into his head, his body is not
// drawn.
TEST(MatchCameraTest, TheDeliveryCameraNeverLooksIntoTheBowler) {
    QuickMatchOptions options;
    options.bot = "random";
    options.drawn = true;
    float nearest = FLT_MAX, nearestDrawn = FLT_MAX;
    int frames = 0;
    options.afterFrame = [&] {
        if (++frames > 3000) return;
        Scene& scene = StaticManager::gameManager->ball->object().scene();
        SceneObject* camera = scene.FindPath("MatchCamera");
        SceneObject* bowler = scene.FindPath("Bowler");
        ASSERT_NE(camera, nullptr);
        ASSERT_NE(bowler, nullptr);
        const Vec3 eye = camera->position();
        float d = FLT_MAX;
        for (const char* joint : {HumanoidFigure::kHead, HumanoidFigure::kChest, HumanoidFigure::kHips})
            d = std::min(d, glm::length(bowler->Find(joint)->position() - eye));
        nearest = std::min(nearest, d);
        if (bowler->GetComponent<SkinnedMeshRenderer>()->enabled()) nearestDrawn = std::min(nearestDrawn, d);
    };
    std::string error;
    ASSERT_TRUE(RunQuickMatch(options, error)) << error;
    // The camera does pass by him.
    EXPECT_LT(nearest, 20.0f);
    // Figures are 7.2 units tall: drawn nearer than this, his head fills the picture.
    EXPECT_GT(nearestDrawn, 5.0f);
}

}  // namespace
