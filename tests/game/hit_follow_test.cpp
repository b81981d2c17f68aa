// The match camera's hand-overs after a hit: the chase held inside the rope and stopped once the
// ball is over, the cut to the stand a six drops into, the return throw's view, and the delivery
// view back at the reset.
#include "camera/hit_follow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "camera/camera_controller.h"
#include "camera/camera_follow.h"
#include "core/ball.h"
#include "core/static_manager.h"
#include "scene_helpers.h"

using namespace engine;
using scene_helpers::LoadTiny;
using scene_helpers::TinyApp;

namespace {

constexpr float kRope = 50.0f;

struct ChaseScene {
    TinyApp tiny;
    Ball* ball = nullptr;
    SceneObject* camera = nullptr;
    CameraController* delivery = nullptr;
    CameraController* throwView = nullptr;
    CameraFollow* chase = nullptr;
    HitFollow* hitFollow = nullptr;
    SceneObject* thrown = nullptr;

    ChaseScene() {
        LoadTiny(tiny.app, [&](Scene& scene) {
            ball = scene.CreateObject("Ball")->AddComponent<Ball>();
            // A scoring hit unless a test says otherwise.
            ball->point = Point::Four;
            thrown = scene.CreateObject("Thrown");
            camera = scene.CreateObject("Camera");
            delivery = camera->AddComponent<CameraController>();
            delivery->target = &ball->object();
            delivery->targetBall = &ball->object();
            delivery->camY = 3.0f;
            delivery->camZ = 20.0f;
            chase = camera->AddComponent<CameraFollow>();
            chase->offSet = {0, 5, 14};
            chase->timeToReach = 0.05f;
            chase->SetEnabled(false);
            throwView = camera->AddComponent<CameraController>();
            throwView->targetBall = thrown;
            throwView->camY = 12.0f;
            throwView->SetEnabled(false);
            hitFollow = camera->AddComponent<HitFollow>();
            hitFollow->ball = ball;
            hitFollow->controller = delivery;
            hitFollow->follow = chase;
            hitFollow->ropeRadius = kRope;
            hitFollow->throwCamera = throwView;
        });
    }
    float CameraOut() const { return glm::length(Vec2(camera->position().x, camera->position().z)); }
};

TEST(HitFollow, TheChaseNeverLeavesTheRopeAndStopsOnceTheBallIsOver) {
    ChaseScene s;
    s.tiny.app.Step();
    s.ball->isHit = true;
    float farthest = 0.0f;
    Vec3 whenOver{0.0f};
    // The ball runs out along +z, well past the rope; the chase offset puts the camera ahead of it.
    for (int i = 0; i <= 100; ++i) {
        s.ball->object().SetPosition({0.0f, 1.0f, i * 1.0f});
        s.tiny.app.Step();
        farthest = std::max(farthest, s.CameraOut());
        if (i == 55) whenOver = s.camera->position();
    }
    EXPECT_TRUE(s.hitFollow->chasing());
    EXPECT_LE(farthest, kRope - s.hitFollow->ropeMargin + 1e-3f);
    EXPECT_GT(farthest, kRope - s.hitFollow->ropeMargin - 1.0f) << "the chase never got to the rope";
    // Over the rope the camera holds where the chase left it.
    EXPECT_FALSE(s.chase->enabled());
    EXPECT_LT(glm::length(s.camera->position() - whenOver), 1e-3f);
}

// The camera looks along the level toward `at`, up at it by no more than the view's steepest.
void ExpectTurnedToward(const ChaseScene& s, Vec3 view, Vec3 at) {
    const Vec3 f = s.camera->forward();
    const Vec2 level = glm::normalize(Vec2(at.x - view.x, at.z - view.z));
    EXPECT_GT(glm::dot(glm::normalize(Vec2(f.x, f.z)), level), 0.9999f) << at.y;
    const float rise = std::atan2(at.y - view.y, glm::length(Vec2(at.x - view.x, at.z - view.z)));
    const float pitch = std::asin(std::clamp(f.y, -1.0f, 1.0f));
    EXPECT_NEAR(pitch, std::min(rise, glm::radians(s.hitFollow->crowdViewMaxPitch)), 1e-3f) << at.y;
}

TEST(HitFollow, ASixCutsToTheStandItDropsIntoWatchingTheBallDownUntilTheNextDelivery) {
    // A ball still high over the rope cuts there; a struck six as soon as it or the chase comes up
    // to the rope, before the chase can stare up at the stand from there.
    struct Case {
        Point point;
        int firstCut, lastCut;
    };
    const float limit = kRope - HitFollow{}.ropeMargin;
    const Case cases[] = {{Point::Four, static_cast<int>(kRope) + 1, static_cast<int>(kRope) + 1},
                          {Point::Six, 40, static_cast<int>(limit) + 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.point));
        ChaseScene s;
        s.ball->point = c.point;
        s.tiny.app.Step();
        s.ball->isHit = true;
        // Climbing out along +x and over the rope high in the air.
        int cutAt = -1;
        for (int i = 0; i <= 70; ++i) {
            s.ball->object().SetPosition({i * 1.0f, 10.0f + i * 0.5f, 0.0f});
            s.tiny.app.Step();
            EXPECT_LE(s.CameraOut(), kRope - s.hitFollow->ropeMargin + 1e-3f);
            if (cutAt < 0 && s.hitFollow->watchingCrowd()) cutAt = i;
            if (cutAt >= 0) EXPECT_TRUE(s.hitFollow->watchingCrowd()) << i;
        }
        EXPECT_GE(cutAt, c.firstCut);
        EXPECT_LE(cutAt, c.lastCut);
        // Low inside the rope, looking out near level at the stand, turned to the ball as it
        // falls into it; once it is down the view holds where it landed.
        const Vec3 view(kRope - s.hitFollow->crowdViewInside, s.hitFollow->crowdViewHeight, 0.0f);
        for (Vec3 falling : {Vec3{80.0f, 30.0f, 1.0f}, Vec3{90.0f, 2.0f, 3.0f}}) {
            s.ball->object().SetPosition(falling);
            s.tiny.app.Step();
            EXPECT_LT(glm::length(s.camera->position() - view), 1e-3f);
            ExpectTurnedToward(s, view, falling);
        }
        const Vec3 landed{90.0f, 2.0f, 3.0f};
        for (Vec3 rolling : {Vec3{92.0f, 0.2f, 3.0f}, Vec3{95.0f, 0.1f, 20.0f}}) {
            s.ball->object().SetPosition(rolling);
            s.tiny.app.Step();
        }
        ExpectTurnedToward(s, view, landed);

        s.ball->isHit = false;
        s.ball->object().SetPosition({0, 2, 70});
        s.tiny.app.Step(2);
        EXPECT_FALSE(s.hitFollow->watchingCrowd());
        EXPECT_LT(glm::length(s.camera->position() - Vec3(0, 5, 90)), 1e-3f);
    }
}

TEST(HitFollow, TheThrowTakesTheCameraAndTheResetGivesTheDeliveryViewBack) {
    ChaseScene s;
    s.tiny.app.Step();
    s.ball->isHit = true;
    s.ball->object().SetPosition({0, 1, 10});
    s.tiny.app.Step(5);
    EXPECT_TRUE(s.chase->enabled());
    EXPECT_FALSE(s.throwView->enabled());

    // The throw's camera change gives its controller a followed object.
    s.thrown->SetPosition({20, 4, 30});
    s.throwView->ChangeTarget();
    s.throwView->ChangeValues();
    // In the very frame of the change: no frame is drawn from the chase's place.
    s.tiny.app.Step();
    EXPECT_TRUE(s.hitFollow->watchingThrow());
    EXPECT_TRUE(s.throwView->enabled());
    EXPECT_FALSE(s.delivery->enabled());
    EXPECT_FALSE(s.chase->enabled());
    EXPECT_LT(glm::length(s.camera->position() - Vec3(20, 8, 30)), 1e-3f);

    // The next delivery's reset.
    s.ball->isHit = false;
    s.ball->object().SetPosition({0, 2, 70});
    s.tiny.app.Step(2);
    EXPECT_FALSE(s.hitFollow->chasing());
    EXPECT_FALSE(s.throwView->enabled());
    EXPECT_EQ(s.throwView->target, nullptr);
    EXPECT_TRUE(s.delivery->enabled());
    EXPECT_EQ(s.delivery->target, &s.ball->object());
    EXPECT_LT(glm::length(s.camera->position() - Vec3(0, 5, 90)), 1e-3f);
}

TEST(HitFollow, AnOutIsLeftToTheDeliveryView) {
    ChaseScene s;
    s.tiny.app.Step();
    s.ball->point = Point::Zero;
    s.ball->isHit = true;
    s.ball->object().SetPosition({0, 1, -10});
    s.tiny.app.Step(5);
    EXPECT_FALSE(s.hitFollow->chasing());
    EXPECT_FALSE(s.chase->enabled());
    EXPECT_TRUE(s.delivery->enabled());
    EXPECT_EQ(s.delivery->target, &s.ball->object());
    EXPECT_LT(glm::length(s.camera->position() - Vec3(0, 4, 10)), 1e-3f);
}

TEST(HitFollow, BetweenDeliveriesAndAtTheEndTheCameraRestsAtTheOpeningView) {
    struct Case {
        MatchFlow flow;
        bool rests;
    };
    const Case cases[] = {
        {kWaitingForTap, true}, {kMatchOver, true}, {kPausedByPlayer, false}, {kRunning, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flow);
        ChaseScene s;
        SceneObject* anchor = s.camera->scene().CreateObject("Anchor");
        anchor->SetPosition({0, 2, 70});
        s.hitFollow->restAnchor = anchor;
        s.hitFollow->restOffset = {0, 9, 30};
        StaticManager::isPaused = kRunning;
        s.tiny.app.Step();
        s.ball->isHit = true;
        s.ball->object().SetPosition({30, 1, 10});
        s.tiny.app.Step(5);
        // The throw has the camera when the result comes.
        s.throwView->ChangeTarget();
        s.tiny.app.Step();
        StaticManager::isPaused = c.flow;
        s.tiny.app.Step(2);
        const bool atOpening = glm::length(s.camera->position() - Vec3(0, 11, 100)) < 1e-3f;
        EXPECT_EQ(atOpening, c.rests);
        if (c.rests) {
            EXPECT_GT(glm::dot(s.camera->forward(), glm::normalize(Vec3(0, -9, -30))), 0.9999f);
        }
    }
    StaticManager::ResetToDefaults();
}

}  // namespace
