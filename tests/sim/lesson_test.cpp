// "How to bat": three balls in the nets, the first slow with a NOW cue, then the menu; done once,
// it is not where the game opens any more. SKIP leaves at once.
#include <gtest/gtest.h>

#include <string>

#include "core/nets_timing.h"
#include "core/static_manager.h"
#include "engine/backends/headless/headless_app.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui_system_impl.h"
#include "platform/prefs.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "scenes/scenes.h"
#include "test_support.h"
#include "ui/lesson_coach.h"

using namespace engine;

namespace {
// A player's tap on the pitch, in the middle of the screen, whenever the coach waits for one.
void TapWhenAsked(HeadlessApp& app) {
    const LessonCoach* coach = app.scene().FindPath("Canvas")->GetComponent<LessonCoach>();
    if (coach && coach->waitingForTap()) app.Tap(app.engine().ui().screenSize() * 0.5f);
}
}  // namespace

TEST(LessonTest, ThreeBallsTheFirstSlowWithItsCueThenTheMenuAndNeverAgain) {
    StaticManager::ResetToDefaults();
    testing_support::TempDir dir;
    HeadlessApp app{testing_support::QuietConfig(dir.path(), 2)};
    scenes::RegisterGameScenes(app.engine().runtime());
    EXPECT_STREQ(scenes::LaunchScene(*app.context().prefs), scenes::kLessonScene);
    app.LoadScene(scenes::kLessonScene);
    EXPECT_FALSE(app.scene().FindPath("Canvas/Colours")->activeSelf()) << "the nets' own controls give way";
    SceneObject* cue = app.scene().FindPath("Canvas/NowCue");
    NetsTiming* nets = app.scene().FindPath("NetsTiming")->GetComponent<NetsTiming>();
    std::vector<float> paces;
    std::vector<Point> zones;
    int cueFrames = 0;
    bool pressed = false, wasReleased = false;
    for (int frame = 0; frame < 60 * 40 && app.context().scenes->ActiveSceneName() == scenes::kLessonScene; ++frame) {
        const bool released = nets->ball->object().parent() == nullptr;
        if (released && !wasReleased) {
            paces.push_back(app.engine().time().timeScale());
            pressed = false;
        }
        wasReleased = released;
        if (cue->activeSelf()) ++cueFrames;
        // Pressed at the cue on the first ball, as the window opens on the others.
        if (released && !pressed && !nets->timing.approachEnded() && nets->timing.SixWindowStart()) {
            pressed = app.Click("Canvas/HitButtons/RightHitButton");
        }
        if (released && nets->timing.approachEnded() && zones.size() < paces.size()) zones.push_back(nets->zone);
        TapWhenAsked(app);
        app.Step();
    }
    EXPECT_EQ(app.context().scenes->ActiveSceneName(), std::string(scenes::kMenuScene));
    EXPECT_EQ(paces, (std::vector<float>{0.5f, 1.0f, 1.0f}));
    EXPECT_EQ(zones, (std::vector<Point>{Point::Six, Point::Six, Point::Six}));
    EXPECT_GT(cueFrames, 0);
    EXPECT_EQ(app.engine().time().timeScale(), 1.0f);
    EXPECT_STREQ(scenes::LaunchScene(*app.context().prefs), scenes::kMenuScene);
}

TEST(LessonTest, EachBallWaitsForATapAndABallLeftWithoutAPressComesAgain) {
    StaticManager::ResetToDefaults();
    testing_support::TempDir dir;
    HeadlessApp app{testing_support::QuietConfig(dir.path(), 2)};
    scenes::RegisterGameScenes(app.engine().runtime());
    app.LoadScene(scenes::kLessonScene);
    NetsTiming* nets = app.scene().FindPath("NetsTiming")->GetComponent<NetsTiming>();
    const LessonCoach* coach = app.scene().FindPath("Canvas")->GetComponent<LessonCoach>();
    const auto released = [&] { return nets->ball->object().parent() == nullptr; };
    // Left alone, a player still reading the caption is never bowled at.
    for (int frame = 0; frame < 60 * 10; ++frame) {
        ASSERT_FALSE(released()) << "bowled without a tap, frame " << frame;
        app.Step();
    }
    EXPECT_TRUE(coach->waitingForTap());
    EXPECT_NE(app.scene().FindPath("Canvas/LessonPanel/Caption")->GetComponent<Text>()->text().find(LessonCoach::kTapToBowl),
              std::string::npos);
    // Tapped for each ball but never pressed: the first, slow ball comes again and again.
    std::vector<float> paces;
    bool wasReleased = false;
    for (int frame = 0; frame < 60 * 40 && app.context().scenes->ActiveSceneName() == scenes::kLessonScene; ++frame) {
        if (released() && !wasReleased) paces.push_back(app.engine().time().timeScale());
        wasReleased = released();
        TapWhenAsked(app);
        app.Step();
    }
    ASSERT_EQ(app.context().scenes->ActiveSceneName(), std::string(scenes::kLessonScene));
    EXPECT_EQ(coach->ball(), 0);
    ASSERT_GE(paces.size(), 4u) << "the unpressed first ball is bowled again on each tap";
    for (float pace : paces) EXPECT_EQ(pace, 0.5f) << "still the first, slow ball";
    EXPECT_TRUE(LessonCoach::Due(*app.context().prefs));
}

TEST(LessonTest, SkipGoesToTheMenuAtFullSpeedAndCountsAsDone) {
    StaticManager::ResetToDefaults();
    testing_support::TempDir dir;
    HeadlessApp app{testing_support::QuietConfig(dir.path(), 2)};
    scenes::RegisterGameScenes(app.engine().runtime());
    app.LoadScene(scenes::kLessonScene);
    app.Step(100);
    ASSERT_TRUE(app.Click("Canvas/SkipButton"));
    app.Step(2);
    EXPECT_EQ(app.context().scenes->ActiveSceneName(), std::string(scenes::kMenuScene));
    EXPECT_EQ(app.engine().time().timeScale(), 1.0f);
    EXPECT_FALSE(LessonCoach::Due(*app.context().prefs));
}
