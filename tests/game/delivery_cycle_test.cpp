// The delivery cycle on a tiny match scene: zones and hit timing, one report per delivery, the
// stumps-down freeze, the reset, the fast ball of each over and the interstitial schedule.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/ball.h"
#include "core/batter.h"
#include "core/game_manager.h"
#include "core/static_manager.h"
#include "engine/ads/simulated_ads.h"
#include "engine/engine.h"
#include "match_fixture.h"
#include "modes/match_status.h"
#include "modes/quick_match_manager.h"
#include "platform/ads.h"
#include "platform/render.h"
#include "platform/time.h"

using namespace engine;
using match_fixture::MatchApp;
using match_fixture::RunsOut;

namespace {

// When the player presses, if at all.
enum class Press { InZone, BeforeAnyZone, InPoint0, Never };

struct ZoneCase {
    const char* name;
    Press press;
    Point zone;  // the zone to press in, for Press::InZone
    int runs;    // 0 for an out
    OutCause cause;
};

void PrintTo(const ZoneCase& c, std::ostream* os) { *os << c.name; }

class CoreBallZones : public ::testing::TestWithParam<ZoneCase> {};

TEST_P(CoreBallZones, LastZoneBeforeThePressDecidesTheResult) {
    const ZoneCase& c = GetParam();
    MatchApp t;
    t.Load();
    t.TapToStart();
    t.Drive();
    Ball* ball = t.m.ball;
    double pressedAt = -1.0;
    const Time& time = t.app.engine().time();
    switch (c.press) {
        case Press::InZone:
            ASSERT_TRUE(t.StepUntil([&] { return ball->point == c.zone; }));
            pressedAt = time.timeAsDouble();
            t.m.game->Hit("left");
            break;
        case Press::BeforeAnyZone:
            pressedAt = time.timeAsDouble();
            t.m.game->Hit("right");
            break;
        case Press::InPoint0:
            // Well inside the zero zone, after the ball has been through every scoring zone.
            ASSERT_TRUE(t.StepUntil([&] { return t.BallZ() < 3.0f; }));
            ASSERT_EQ(ball->point, Point::Zero);
            pressedAt = time.timeAsDouble();
            t.m.game->Hit("left");
            break;
        case Press::Never: break;
    }
    const Point pressedIn = ball->point;

    // The zone is frozen from the press on, whatever the ball enters next.
    // Until the ball meets the stumps volume: it is sent off, stopped, or knocks them over.
    ASSERT_TRUE(t.StepUntil([&] {
        return !t.m.stumps[0]->isKinematic() || t.m.ballRb->velocity().z > -match_fixture::kDriveSpeed + 0.01f;
    }));
    if (c.runs > 0) {
        EXPECT_EQ(ball->point, pressedIn);
        // Sent off toward the run target of its zone.
        SceneObject* target = t.m.runTargets[static_cast<int>(c.zone)];
        Vec3 toTarget = glm::normalize(target->position() - ball->object().position());
        EXPECT_GT(glm::dot(glm::normalize(t.m.ballRb->velocity()), toTarget), 0.99f);
        EXPECT_TRUE(t.m.stumps[0]->isKinematic());
    } else {
        EXPECT_EQ(ball->point, Point::Zero);
        EXPECT_FALSE(t.m.stumps[0]->isKinematic());
        EXPECT_EQ(t.m.hud.scoreUIText->text(), "OUT");
    }

    ASSERT_TRUE(t.StepUntil([&] { return !t.m.results.empty(); }));
    ASSERT_EQ(t.m.results.size(), 1u);
    const DeliveryResult& r = t.m.results.front();
    EXPECT_EQ(RunsOut(r), std::make_pair(c.runs, c.runs == 0));
    EXPECT_EQ(r.zone, c.runs > 0 ? c.zone : Point::Zero);
    EXPECT_EQ(r.cause, c.cause);
    EXPECT_EQ(r.pressTime, pressedAt);
    EXPECT_EQ(r.pressed(), c.press != Press::Never);
    EXPECT_EQ(r.timeScale, 1.0f);
    EXPECT_EQ(r.mode, kQuickMatch);
    EXPECT_EQ(r.over, 0);
    EXPECT_EQ(r.ballInOver, 1);
    EXPECT_EQ(r.delivery, 1);
    if (c.runs > 0) {
        EXPECT_EQ(t.m.hud.scoreUIText->text(), std::to_string(c.runs));
    }
}

INSTANTIATE_TEST_SUITE_P(
    CoreZones, CoreBallZones,
    ::testing::Values(ZoneCase{"One", Press::InZone, Point::One, 1, OutCause::None},
                      ZoneCase{"Two", Press::InZone, Point::Two, 2, OutCause::None},
                      ZoneCase{"Three", Press::InZone, Point::Three, 3, OutCause::None},
                      ZoneCase{"Four", Press::InZone, Point::Four, 4, OutCause::None},
                      ZoneCase{"Six", Press::InZone, Point::Six, 6, OutCause::None},
                      ZoneCase{"InPoint0", Press::InPoint0, Point::Zero, 0, OutCause::Mistimed},
                      ZoneCase{"BeforeAnyZone", Press::BeforeAnyZone, Point::Zero, 0, OutCause::Mistimed},
                      ZoneCase{"Never", Press::Never, Point::Zero, 0, OutCause::Unplayed}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CoreHitTiming, PressBeforeTheSwingVolumeSwingsOnceAndKeepsTheBatterMoving) {
    MatchApp t;
    t.Load();
    t.TapToStart();
    t.Drive();
    ASSERT_TRUE(t.StepUntil([&] { return t.m.ball->point == Point::Two; }));
    t.m.game->Hit("left");
    EXPECT_FALSE(t.m.leftButton->interactable());
    EXPECT_FALSE(t.m.rightButton->interactable());
    ASSERT_TRUE(t.StepUntil([&] { return t.BallZ() < 2.8f; }));
    // Past "Trigger": noted, but no second swing.
    EXPECT_TRUE(StaticManager::passHitTrigger);
    ASSERT_TRUE(t.StepUntil([&] { return t.BallZ() < 1.8f; }));
    // Past "Late" after a press: the batter is not frozen.
    EXPECT_TRUE(t.m.batterAnim->enabled());
    ASSERT_TRUE(t.StepUntil([&] { return !t.m.results.empty(); }));
    EXPECT_EQ(t.m.swings->swings, 1);
}

TEST(CoreHitTiming, UnpressedBatterSwingsByHimselfAndAPressAfterDoesNotSwingAgain) {
    MatchApp t;
    t.Load();
    t.TapToStart();
    t.Drive();
    ASSERT_TRUE(t.StepUntil([&] { return t.BallZ() < 2.8f; }));
    t.app.Step();
    EXPECT_TRUE(StaticManager::passHitTrigger);
    EXPECT_EQ(t.m.swings->swings, 1);
    t.m.game->Hit("left");
    ASSERT_TRUE(t.StepUntil([&] { return !t.m.results.empty(); }));
    EXPECT_EQ(t.m.swings->swings, 1);
}

TEST(CoreHitTiming, LateVolumeFreezesAnUnpressedBatterUntilTheNextReset) {
    MatchApp t;
    t.Load();
    t.TapToStart();
    t.Drive();
    ASSERT_TRUE(t.StepUntil([&] { return t.BallZ() < 1.8f; }));
    EXPECT_FALSE(t.m.batterAnim->enabled());
    ASSERT_TRUE(t.StepUntil([&] { return !t.m.results.empty(); }));
    t.TapToStart();
    EXPECT_TRUE(t.m.batterAnim->enabled());
    EXPECT_EQ(t.m.batterAnim->currentState(), "Hitter_Idle");
}

TEST(CoreReport, HitInZeroZoneThenStumpsReportsOneOutAndNothingLeaksIntoTheNextDelivery) {
    MatchApp t;
    t.Load();
    t.TapToStart();
    t.Drive();
    ASSERT_TRUE(t.StepUntil([&] { return t.BallZ() < 2.5f; }));
    t.m.game->Hit("left");
    ASSERT_TRUE(t.StepUntil([&] { return !t.m.results.empty(); }));
    EXPECT_FALSE(t.m.stumps[0]->isKinematic());
    EXPECT_EQ(RunsOut(t.m.results.front()), std::make_pair(0, true));

    t.TapToStart();
    t.app.StepSeconds(4.0);
    EXPECT_EQ(t.m.results.size(), 1u);
    EXPECT_EQ(t.m.match->reports, 1);
    EXPECT_EQ(StaticManager::numOfPlayedBalls, 1);
}

// Frame lengths for the late hit: with 1/60 s the hit's report falls due a frame after the out
// and is still pending when time freezes; with 0.25 s both fall due in the same frame.
class CoreLateHit : public ::testing::TestWithParam<double> {};

TEST_P(CoreLateHit, HitAfterTheStumpsFellStillReportsOnce) {
    MatchApp t({}, 1, GetParam());
    t.Load();
    t.TapToStart();
    t.Drive();
    ASSERT_TRUE(t.StepUntil([&] { return !t.m.stumps[0]->isKinematic(); }));
    // A key bound to the hit reaches Hit even with the buttons switched off.
    t.m.game->Hit("left");
    ASSERT_TRUE(t.StepUntil([&] { return !t.m.results.empty(); }));
    t.app.Step(3);
    EXPECT_EQ(t.m.results.size(), 1u);

    // Nothing of this delivery may count in the next one.
    t.TapToStart();
    t.app.StepSeconds(4.0);
    EXPECT_EQ(t.m.results.size(), 1u);
    EXPECT_EQ(t.m.match->reports, 1);
}

INSTANTIATE_TEST_SUITE_P(CoreReportFrames, CoreLateHit, ::testing::Values(1.0 / 60.0, 0.25));

TEST(CoreStumpsDown, FallenStumpsFreezeTheZoneUntilTheResetRestoresEverything) {
    MatchApp t;
    t.Load();
    GameManager* game = t.m.game;
    const Vec3 ballLocal = t.m.ball->object().localPosition();
    const Vec3 bailStart = t.m.stumps[4]->object().position();
    const Vec3 batterStart = t.m.batter->object().position();

    t.TapToStart();
    t.Drive();
    // Unhit, through the stumps and on into the stray zone behind them.
    ASSERT_TRUE(t.StepUntil([&] { return t.BallZ() < -3.0f; }));
    EXPECT_TRUE(t.m.ball->stumpsDown);
    EXPECT_EQ(t.m.ball->point, Point::Zero);
    EXPECT_NEAR(t.m.ballRb->velocity().z, -match_fixture::kDriveSpeed, 1e-3f);
    EXPECT_FALSE(t.m.leftButton->interactable());
    ASSERT_TRUE(t.StepUntil([&] { return !t.m.results.empty(); }));
    EXPECT_EQ(RunsOut(t.m.results.front()), std::make_pair(0, true));
    EXPECT_GT(glm::length(t.m.stumps[4]->object().position() - bailStart), 0.5f);

    t.m.batter->object().SetPosition({5, 0, 5});
    t.TapToStart();
    EXPECT_FALSE(t.m.ball->stumpsDown);
    EXPECT_FALSE(t.m.ball->isHit);
    EXPECT_EQ(t.m.ball->point, Point::Zero);
    EXPECT_EQ(t.m.ball->object().parent(), t.m.hand);
    EXPECT_EQ(t.m.ball->object().localPosition(), ballLocal);
    EXPECT_TRUE(t.m.ballRb->isKinematic());
    EXPECT_TRUE(t.m.ball->object().GetComponent<TrailRenderer>()->points().size() <= 1u);
    for (size_t i = 0; i < t.m.stumps.size(); ++i) {
        EXPECT_TRUE(t.m.stumps[i]->isKinematic());
        EXPECT_LT(glm::length(t.m.stumps[i]->object().position() - game->initObj_wicket_position[i]), 1e-4f);
    }
    EXPECT_LT(glm::length(t.m.batter->object().position() - batterStart), 1e-4f);
    EXPECT_TRUE(t.m.leftButton->interactable());
    EXPECT_TRUE(t.m.rightButton->interactable());
    EXPECT_FALSE(StaticManager::isGone);
    EXPECT_FALSE(StaticManager::passHitTrigger);
    EXPECT_FALSE(StaticManager::isPressed);
    EXPECT_TRUE(game->IsInvoking("ThrowInvoke"));

    // The zone rule counts again in the new delivery.
    t.Drive();
    ASSERT_TRUE(t.StepUntil([&] { return t.m.ball->point == Point::Four; }));
    game->Hit("left");
    ASSERT_TRUE(t.StepUntil([&] { return t.m.results.size() == 2; }));
    EXPECT_EQ(RunsOut(t.m.results.back()), std::make_pair(4, false));
}

// The fixture's watcher registered while the scene was built, before the mode's manager; the
// manager is told first all the same, so what watches sees the match already moved on.
TEST(CoreReport, TheModeTakesEachResultBeforeAnyWatcherAndTheNumbersFollowTheMatch) {
    MatchApp t;
    t.Load();
    t.m.game->timeScaleOfFastBall = 1.25f;
    std::vector<int> totalsSeen;
    t.m.game->results.Add(ResultStage::Watch,
                          [&](const DeliveryResult&) { totalsSeen.push_back(t.m.match->totalRun); });
    // Six balls of the first over, the seventh opens the second.
    for (int i = 0; i < 7; ++i) {
        t.TapToStart();
        t.Drive();
        ASSERT_TRUE(t.StepUntil([&] { return t.m.ball->point == Point::Two; }));
        t.m.game->Hit("left");
        ASSERT_TRUE(t.StepUntil([&] { return t.m.results.size() == static_cast<std::size_t>(i + 1); }));
    }
    ASSERT_EQ(totalsSeen, (std::vector<int>{2, 4, 6, 8, 10, 12, 14}));
    bool sawFast = false;
    for (std::size_t i = 0; i < t.m.results.size(); ++i) {
        const DeliveryResult& r = t.m.results[i];
        EXPECT_EQ(r.delivery, static_cast<int>(i) + 1);
        EXPECT_EQ(r.over, static_cast<int>(i) / 6);
        EXPECT_EQ(r.ballInOver, static_cast<int>(i) % 6 + 1);
        sawFast |= r.timeScale == 1.25f;
    }
    // One of the second to sixth balls ran at the fast scale, and the result says so.
    EXPECT_TRUE(sawFast);
    EXPECT_EQ(t.m.results.back().timeScale, 1.0f);
    EXPECT_EQ(t.m.game->results.published(), 7);
}

TEST(CoreStatus, TheStatusFollowsTheMatchAndEndsWithItsScene) {
    MatchApp t;
    t.Load();
    MatchStatus s = CurrentMatchStatus();
    EXPECT_TRUE(s.inMatch);
    EXPECT_EQ(s.flow, kWaitingForTap);
    EXPECT_EQ(s.mode, kQuickMatch);
    EXPECT_EQ(s.target, t.m.match->targetRun);
    EXPECT_FALSE(s.lastResult);

    t.TapToStart();
    EXPECT_EQ(CurrentMatchStatus().flow, kRunning);
    t.Drive();
    ASSERT_TRUE(t.StepUntil([&] { return t.m.ball->point == Point::Four; }));
    t.m.game->Hit("left");
    ASSERT_TRUE(t.StepUntil([&] { return !t.m.results.empty(); }));
    s = CurrentMatchStatus();
    EXPECT_EQ(s.flow, kWaitingForTap);
    EXPECT_EQ(s.runs, 4);
    EXPECT_EQ(s.wickets, 0);
    EXPECT_EQ(s.deliveries, 1);
    ASSERT_TRUE(s.lastResult);
    EXPECT_EQ(s.lastResult->zone, Point::Four);

    t.app.LoadScene("Menu");
    s = CurrentMatchStatus();
    EXPECT_FALSE(s.inMatch);
    EXPECT_FALSE(s.lastResult);
}

TEST(CoreRegistry, ManagerHoldsItsSlotOnlyWhileItsSceneLives) {
    MatchApp t;
    t.Load();
    EXPECT_EQ(StaticManager::gameManager, t.m.game);
    t.app.LoadScene("Menu");
    EXPECT_EQ(StaticManager::gameManager, nullptr);
}

TEST(CoreFastBall, ExactlyOneOfTheSecondToSixthDeliveriesOfEachOverRunsFast) {
    constexpr float kFast = 1.5f;
    std::set<int> fastPositions;
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        MatchApp t({}, seed);
        t.Load();
        t.m.game->timeScaleOfFastBall = kFast;
        for (int over = 0; over < 2; ++over) {
            int fastCount = 0;
            for (int i = 0; i < 6; ++i) {
                StaticManager::numOfPlayedBalls = over * 6 + i;
                t.m.game->Initialize();
                // The scale stored by this reset is the one the next delivery runs at.
                if (StaticManager::timeScale == kFast) {
                    ++fastCount;
                    fastPositions.insert(i);
                    EXPECT_EQ(t.m.game->whenThrowFast, i);
                } else {
                    EXPECT_EQ(StaticManager::timeScale, 1.0f);
                }
            }
            EXPECT_EQ(fastCount, 1) << "seed " << seed << " over " << over;
        }
    }
    // Any of the first five resets may store it (never the sixth, which would speed up the next
    // over's first delivery).
    EXPECT_EQ(fastPositions, (std::set<int>{0, 1, 2, 3, 4}));
}

int Shows(MatchApp& t) { return t.app.ads().CountCalls("ShowInterstitial Default"); }

// Ads take this long (real time) to load, so none is ready unless a test waits for it.
constexpr float kSlowAds = 1000.0f;

// Waits, with the game frozen, until the service's own cached interstitial is ready.
void WaitForReadyAd(MatchApp& t) {
    Time& time = t.app.engine().time();
    const float scale = time.timeScale();
    time.SetTimeScale(0.0f);
    t.app.StepSeconds(kSlowAds + 1.0);
    time.SetTimeScale(scale);
    ASSERT_TRUE(t.app.ads().IsInterstitialReady(AdNetwork::Default, kDefaultPlacement));
}

TEST(CoreAds, InterstitialIsTriedAtTheFirstResetThenAfterNinetySecondsOfPlay) {
    MatchApp t({}, 1, 0.1, kSlowAds);
    t.Load();
    GameManager* game = t.m.game;
    Time& time = t.app.engine().time();
    time.SetTimeScale(1.0f);

    // Due at the first reset and again after 90 s, but none ready: every reset tries until one
    // is shown.
    game->Initialize();
    t.app.StepSeconds(91.0);
    game->Initialize();
    game->Initialize();
    EXPECT_EQ(Shows(t), 0);
    WaitForReadyAd(t);
    game->Initialize();
    EXPECT_EQ(Shows(t), 1);
    EXPECT_EQ(game->adsTime, 0.0f);

    // Shown: not tried again, ready or not, before another 90 s of play.
    WaitForReadyAd(t);
    game->Initialize();
    time.SetTimeScale(0.0f);
    t.app.StepSeconds(120.0);
    game->Initialize();
    time.SetTimeScale(1.0f);
    t.app.StepSeconds(88.0);
    game->Initialize();
    EXPECT_EQ(Shows(t), 1);
    t.app.StepSeconds(2.5);
    game->Initialize();
    EXPECT_EQ(Shows(t), 2);
}

TEST(CoreAds, FirstResetShowsAReadyInterstitial) {
    MatchApp t;
    t.Load();
    t.app.StepSeconds(1.2);
    t.TapToStart();
    EXPECT_EQ(Shows(t), 1);
    EXPECT_EQ(t.m.game->adsTime, 0.0f);
}

}  // namespace
