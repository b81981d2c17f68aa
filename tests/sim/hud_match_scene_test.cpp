// The HUD in the real match scene: the tap that starts a delivery, the controls of every screen
// (which take their own presses, so none of them starts a delivery), pausing and quitting.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/ball.h"
#include "core/game_manager.h"
#include "core/point.h"
#include "core/static_manager.h"
#include "engine/backends/headless/headless_app.h"
#include "engine/backends/window_input.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui_system_impl.h"
#include "modes/quick_match_manager.h"
#include "platform/ads.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "scenes/match_hud.h"
#include "scenes/scenes.h"
#include "test_support.h"
#include "ui/game_ui_manager.h"
#include "ui/timing_feedback.h"

using namespace engine;

namespace {

// A tap below the table and the panels, on the ad banner's spot (it takes no presses), away from
// every control on every screen.
constexpr Vec2 kOpenSpace{960.0f, 1040.0f};

class HudMatchSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        StaticManager::ResetToDefaults();
        StaticManager::selectedTeam = "Bayside Comets";
        scenes::RegisterGameScenes(app.engine().runtime());
        LoadGame();
    }
    void LoadGame() {
        app.LoadScene("Game");
        Grab();
    }
    void Grab() {
        ui = StaticManager::gameUIManager;
        game = StaticManager::gameManager;
        match = StaticManager::quickMatchManager;
        ASSERT_NE(ui, nullptr);
        ASSERT_NE(game, nullptr);
        ASSERT_NE(match, nullptr);
    }
    void TapOpenSpace() {
        app.Tap(kOpenSpace);
        app.Step();
    }
    void Press(const std::string& path) {
        ASSERT_TRUE(app.Click(path)) << path;
        app.Step();
    }
    float TimeScale() { return app.engine().time().timeScale(); }

    testing_support::TempDir dir;
    HeadlessApp app{testing_support::QuietConfig(dir.path(), 5)};
    GameUIManager* ui = nullptr;
    GameManager* game = nullptr;
    QuickMatchManager* match = nullptr;
};

TEST_F(HudMatchSceneTest, TapWhileWaitingStartsTheNextDelivery) {
    ASSERT_EQ(StaticManager::isPaused, kWaitingForTap);

    // Frozen until the tap.
    app.Step(30);
    EXPECT_EQ(StaticManager::isPaused, kWaitingForTap);
    EXPECT_TRUE(ui->table->activeSelf());
    EXPECT_FALSE(ui->hitButtons->activeSelf());
    EXPECT_FALSE(game->IsInvoking("ThrowInvoke"));

    // As if the previous delivery's reset had picked a slow scale; the next reset picks 1 or 2.
    StaticManager::timeScale = 0.5f;
    game->timeScaleOfFastBall = 2.0f;
    TapOpenSpace();
    EXPECT_EQ(StaticManager::isPaused, kRunning);
    EXPECT_FALSE(ui->table->activeSelf());
    EXPECT_TRUE(ui->hitButtons->activeSelf());
    EXPECT_EQ(TimeScale(), 0.5f);
    EXPECT_NE(StaticManager::timeScale, 0.5f);
    EXPECT_TRUE(game->IsInvoking("ThrowInvoke"));

    // A second tap while the delivery runs changes nothing.
    TapOpenSpace();
    EXPECT_EQ(StaticManager::isPaused, kRunning);
    EXPECT_EQ(TimeScale(), 0.5f);
}

TEST_F(HudMatchSceneTest, EveryControlTakesItsOwnPressOnEveryScreen) {
    enum class Screen { Waiting, Asking, Running, Paused, Over };
    struct Case {
        Screen screen;
        const char* control;  // a path (its centre is pressed), or null for a tap on open space
        bool offered;         // the control is shown; a press where a hidden one stands is a tap
        int stateAfter;
        std::string sceneAfter;
        bool deliveryStarted;  // the tap reset the delivery ("ThrowInvoke" pending)
    };
    using scenes::kContinueButtonPath;
    using scenes::kGameOverQuitButtonPath;
    using scenes::kPauseButtonPath;
    using scenes::kPauseQuitButtonPath;
    using scenes::kRightHitButtonPath;
    using scenes::kTableQuitButtonPath;
    using scenes::kLeaveButtonPath;
    using scenes::kStayButtonPath;
    const std::vector<Case> cases{
        {Screen::Waiting, nullptr, true, kRunning, "Game", true},
        // The table is a picture, not a control: "Tap anywhere to face the next ball".
        {Screen::Waiting, "Canvas/Table", true, kRunning, "Game", true},
        // Pausing is offered only while a delivery runs.
        {Screen::Waiting, kPauseButtonPath, false, kRunning, "Game", true},
        // Between deliveries the match is left from the table, once the player says so.
        {Screen::Waiting, kTableQuitButtonPath, true, kWaitingForTap, "Game", false},
        {Screen::Asking, kLeaveButtonPath, true, kRunning, "Menu", false},
        {Screen::Asking, kStayButtonPath, true, kWaitingForTap, "Game", false},
        // The prompt takes every other press: none starts the delivery behind it.
        {Screen::Asking, nullptr, true, kWaitingForTap, "Game", false},
        {Screen::Waiting, kLeaveButtonPath, false, kRunning, "Game", true},
        {Screen::Running, kTableQuitButtonPath, false, kRunning, "Game", false},
        {Screen::Running, kPauseButtonPath, true, kPausedByPlayer, "Game", false},
        {Screen::Running, kRightHitButtonPath, true, kRunning, "Game", false},
        {Screen::Paused, nullptr, true, kPausedByPlayer, "Game", false},
        {Screen::Paused, kPauseButtonPath, false, kPausedByPlayer, "Game", false},
        {Screen::Paused, kContinueButtonPath, true, kRunning, "Game", false},
        {Screen::Paused, kPauseQuitButtonPath, true, kRunning, "Menu", false},
        {Screen::Over, nullptr, true, kRunning, "Menu", false},
        {Screen::Over, kPauseButtonPath, false, kRunning, "Menu", false},
        {Screen::Over, kGameOverQuitButtonPath, true, kRunning, "Menu", false},
    };
    const char* screenNames[] = {"waiting", "asking", "running", "paused", "over"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(screenNames[static_cast<int>(c.screen)]) + ", " +
                     (c.control ? c.control : "open space"));
        LoadGame();
        if (c.screen == Screen::Asking) Press(kTableQuitButtonPath);
        if (c.screen != Screen::Waiting && c.screen != Screen::Asking) TapOpenSpace();
        if (c.screen == Screen::Paused) Press(kPauseButtonPath);
        if (c.screen == Screen::Over) {
            // The tenth out, as the delivery cycle reports it.
            match->outPlayerNum = 9;
            match->OutPlayer(0);
            app.Step();
        }
        // Only the tap under test may start a delivery.
        game->CancelInvoke("ThrowInvoke");
        ASSERT_FALSE(StaticManager::isPressed);

        if (c.control && c.offered) {
            Press(c.control);
        } else if (c.control) {
            SceneObject* hidden = app.scene().FindPath(c.control);
            ASSERT_NE(hidden, nullptr);
            EXPECT_FALSE(hidden->activeInHierarchy());
            app.Tap(hidden->GetComponent<RectTransform>()->ScreenRect().Center());
            app.Step();
        } else {
            TapOpenSpace();
        }
        EXPECT_EQ(app.scene().name(), c.sceneAfter);
        EXPECT_EQ(StaticManager::isPaused, c.stateAfter);
        if (c.sceneAfter != "Game") continue;
        EXPECT_EQ(game->IsInvoking("ThrowInvoke"), c.deliveryStarted);
        EXPECT_EQ(ui->table->activeSelf(),
                  (c.screen == Screen::Waiting || c.screen == Screen::Asking) && !c.deliveryStarted);
        // The prompt stays up until it is answered.
        const bool asked = (c.screen == Screen::Asking && !c.control) ||
                           (c.screen == Screen::Waiting && c.control && std::string(c.control) == kTableQuitButtonPath);
        EXPECT_EQ(app.scene().FindPath(scenes::kLeavePromptPath)->activeSelf(), asked);
        // The hit button's own press is a hit; no other control's is.
        EXPECT_EQ(StaticManager::isPressed, c.control && std::string(c.control) == kRightHitButtonPath);
        // Pause is there exactly while a delivery runs.
        EXPECT_EQ(app.scene().FindPath(kPauseButtonPath)->activeInHierarchy(), c.stateAfter == kRunning);
    }
}

TEST_F(HudMatchSceneTest, ATapInTheFrameTheLeavePromptOpensStartsNoDelivery) {
    // Two fingers at once: one on the table's MENU, one on the ground.
    app.Tap(kOpenSpace);
    ASSERT_TRUE(app.Click(scenes::kTableQuitButtonPath));
    app.Step();
    EXPECT_TRUE(app.scene().FindPath(scenes::kLeavePromptPath)->activeSelf());
    EXPECT_EQ(StaticManager::isPaused, kWaitingForTap);
    EXPECT_FALSE(game->IsInvoking("ThrowInvoke"));
    Press(scenes::kStayButtonPath);
    TapOpenSpace();
    EXPECT_EQ(StaticManager::isPaused, kRunning);
}

// On every window shape: the table's way out stands on the table, not beside it, and the table
// clears the score above; a paused match waits under a dark veil over the whole screen, which the
// pause panel's controls stand on.
TEST_F(HudMatchSceneTest, TheTableHoldsItsWayOutAndAPausedMatchIsDimmed) {
    const Vec2 windows[] = {{1280, 720}, {1920, 1080}, {2340, 1080}, {844, 390}};
    auto rectOf = [&](const std::string& path) {
        return app.scene().FindPath(path)->GetComponent<RectTransform>()->ScreenRect();
    };
    auto inside = [](const Rect& inner, const Rect& outer) {
        return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
               inner.y + inner.height <= outer.y + outer.height;
    };
    UiSystem& widgets = app.engine().ui();
    for (const Vec2 w : windows) {
        SCOPED_TRACE(std::to_string(static_cast<int>(w.x)) + "x" + std::to_string(static_cast<int>(w.y)));
        LoadGame();
        WindowInput(WindowInputConfig{}).FitWindow(w.x, w.y, widgets);
        const Vec2 screen = widgets.screenSize();
        const Rect table = rectOf("Canvas/Table");
        EXPECT_TRUE(inside(rectOf(scenes::kTableQuitButtonPath), table));
        for (const char* panel : {"Canvas/TopLeftUI", "Canvas/TopRightUI"}) {
            const Rect r = rectOf(panel);
            EXPECT_GT(table.y, r.y + r.height) << panel;
        }
        EXPECT_LE(table.y + table.height, screen.y);

        TapOpenSpace();
        Press(scenes::kPauseButtonPath);
        ASSERT_EQ(StaticManager::isPaused, kPausedByPlayer);
        bool veiled = false;
        for (SceneObject* child : ui->pauseMenu->children()) {
            const Image* image = child->GetComponent<Image>();
            const Rect r = child->GetComponent<RectTransform>()->ScreenRect();
            if (image && child->activeInHierarchy() && image->color().a >= 0.4f && image->color().r < 0.2f &&
                inside({0, 0, screen.x, screen.y}, r))
                veiled = true;
        }
        EXPECT_TRUE(veiled);
        // The veil takes a press beside the panel; the panel's own controls stay on top of it.
        EXPECT_NE(widgets.WidgetAt({20, screen.y - 20}), nullptr);
        EXPECT_EQ(widgets.WidgetAt(rectOf(scenes::kContinueButtonPath).Center()),
                  app.scene().FindPath(scenes::kContinueButtonPath)->GetComponent<Selectable>());
    }
}

TEST_F(HudMatchSceneTest, TheRunsNeededAndTheFinalLineFollowTheScore) {
    app.Step();
    auto text = [&](const char* path) { return app.scene().FindPath(path)->GetComponent<Text>()->text(); };
    EXPECT_EQ(text("Canvas/TopLeftUI/Row2/NeedText"), "NEED " + std::to_string(match->targetRun + 1));
    match->outPlayerNum = 9;
    match->OutPlayer(0);
    app.Step();
    EXPECT_EQ(text("Canvas/GameOverMenu/ChaseText"),
              "0 all out, needed " + std::to_string(match->targetRun + 1));
}

TEST_F(HudMatchSceneTest, APausedDeliveryTakesNoHit) {
    TapOpenSpace();
    Ball* ball = game->ball;
    ASSERT_TRUE(app.RunUntil([&] { return StaticManager::isGone && ball->point == Point::Six; }, 600));
    SceneObject* hitButton = app.scene().FindPath(scenes::kRightHitButtonPath);
    const Vec2 hitSpot = hitButton->GetComponent<RectTransform>()->ScreenRect().Center();

    Press(scenes::kPauseButtonPath);
    ASSERT_EQ(StaticManager::isPaused, kPausedByPlayer);
    EXPECT_FALSE(ui->hitButtons->activeSelf());
    EXPECT_FALSE(app.Click(scenes::kRightHitButtonPath));
    // A press where the button stood reaches no button.
    app.Tap(hitSpot);
    app.Step(10);
    EXPECT_FALSE(StaticManager::isPressed);
    EXPECT_FALSE(ball->isHit);

    Press(scenes::kContinueButtonPath);
    EXPECT_TRUE(ui->hitButtons->activeSelf());
    // The ball waited in its zone, so the hit after continuing still scores six.
    ASSERT_EQ(ball->point, Point::Six);
    Press(scenes::kRightHitButtonPath);
    EXPECT_TRUE(StaticManager::isPressed);
    int reported = -1;
    MatchResults& results = StaticManager::gameManager->results;
    const MatchResults::Id watch = results.Add(ResultStage::Watch, [&](const DeliveryResult& r) { reported = r.runs; });
    ASSERT_TRUE(app.RunUntil([&] { return reported >= 0; }, 600));
    EXPECT_EQ(reported, 6);
    results.Remove(watch);
}

// The buttons are greyed once the stumps are down, but a press on them then is still the
// player's: the out reads as too late, not as no stroke, and stays the out it was.
TEST_F(HudMatchSceneTest, APressAfterTheStumpsReadsTooLateAndChangesNoResult) {
    const struct {
        const char* name;
        // Frames after the stumps fall to press; none for no press.
        std::optional<int> pressAfter;
        const char* banner;
        const char* readoutStart;
        std::optional<MissReason> because;
    } cases[] = {
        {"no press", std::nullopt, "OUT - NO STROKE", "NO STROKE", MissReason::NoStroke},
        {"a press just after", 2, "OUT - TOO LATE", "LATE ", MissReason::Late},
        {"a press a second after", 60, "OUT - TOO LATE", "LATE ", MissReason::Late},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoadGame();
        // Time help on, so the readout shows whatever this data folder's matches counted.
        app.engine().context().prefs->SetInt(TimingFeedback::kHelpKey, 1);
        Ball* ball = game->ball;
        std::optional<DeliveryResult> reported;
        const MatchResults::Id watch =
            game->results.Add(ResultStage::Watch, [&](const DeliveryResult& r) { reported = r; });
        TapOpenSpace();
        // A plain ball: the over's fast one has its own reason.
        ASSERT_TRUE(app.RunUntil([&] { return ball->stumpsDown; }, 900));
        ASSERT_FALSE(game->fastBall) << "the first ball of this seed's match is plain";
        if (c.pressAfter) {
            app.Step(*c.pressAfter);
            ASSERT_TRUE(app.Click(scenes::kRightHitButtonPath));
            app.Step();
        }
        app.Step(2);
        EXPECT_EQ(ui->banner->text(), c.banner);
        const Text* readout = app.scene().FindPath("Canvas/TimingReadout")->GetComponent<Text>();
        EXPECT_TRUE(readout->object().activeInHierarchy());
        EXPECT_EQ(readout->text().rfind(c.readoutStart, 0), 0u) << readout->text();
        ASSERT_TRUE(app.RunUntil([&] { return reported.has_value(); }, 600));
        EXPECT_TRUE(reported->out);
        EXPECT_EQ(reported->zone, Point::Zero);
        EXPECT_FALSE(reported->pressed());
        EXPECT_EQ(reported->because, c.because);
        EXPECT_EQ(reported->offsetMs.has_value(), c.pressAfter.has_value());
        game->results.Remove(watch);
    }
}

// The readout says what happened in the delivery view and gives way to the table between balls,
// while the match clock stands still there, rather than sitting over the scorecard until the next
// ball.
TEST_F(HudMatchSceneTest, TheTimingReadoutNeverShowsOverTheTableBetweenBalls) {
    for (bool earlyPress : {false, true}) {
        SCOPED_TRACE(earlyPress ? "pressed as the ball left the hand" : "no press");
        LoadGame();
        app.engine().context().prefs->SetInt(TimingFeedback::kHelpKey, 1);
        const SceneObject* readout = app.scene().FindPath("Canvas/TimingReadout");
        const SceneObject* table = app.scene().FindPath("Canvas/Table");
        TapOpenSpace();
        if (earlyPress) {
            // So early that the result is reported soon after the stumps, while the readout is still up.
            ASSERT_TRUE(app.RunUntil([&] { return game->ball->object().parent() == nullptr; }, 900));
            ASSERT_TRUE(app.Click(scenes::kRightHitButtonPath));
        }
        bool shown = false;
        ASSERT_TRUE(app.RunUntil(
            [&] {
                shown = shown || readout->activeInHierarchy();
                return StaticManager::isPaused == kWaitingForTap;
            },
            900));
        EXPECT_TRUE(shown) << "the out's readout showed in the delivery view";
        for (int frame = 0; frame < 180; ++frame) {
            ASSERT_TRUE(table->activeInHierarchy());
            ASSERT_FALSE(readout->activeInHierarchy()) << "over the table, frame " << frame;
            app.Step();
        }
    }
}

TEST_F(HudMatchSceneTest, AFastBallStoredAtQuittingStaysInTheMatch) {
    TapOpenSpace();
    // The reset of this delivery stored the fast ball for the next one.
    StaticManager::timeScale = 1.4f;
    Press(scenes::kPauseButtonPath);
    Press(scenes::kPauseQuitButtonPath);
    ASSERT_EQ(app.scene().name(), "Menu");
    app.Step(5);
    EXPECT_EQ(TimeScale(), 1.0f);

    // The next match, as the menu's team choice starts it.
    LoadGame();
    TapOpenSpace();
    ASSERT_EQ(StaticManager::isPaused, kRunning);
    EXPECT_EQ(TimeScale(), 1.0f);
}

// A challenge keeps no batting card, so between its deliveries the table is only the footer:
// no rows of empty names under the challenge's own panel.
TEST(ChallengeHudSceneTest, TheTableBetweenDeliveriesShowsNoEmptyBattingCard) {
    StaticManager::ResetToDefaults();
    StaticManager::selectedChallengeIndex = 0;
    testing_support::TempDir dir;
    HeadlessApp app{testing_support::QuietConfig(dir.path(), 5)};
    scenes::RegisterGameScenes(app.engine().runtime());
    app.LoadScene("Challenges");
    app.Step();
    GameUIManager* ui = StaticManager::gameUIManager;
    ASSERT_NE(ui, nullptr);
    ASSERT_EQ(StaticManager::isPaused, kWaitingForTap);
    EXPECT_TRUE(ui->table->activeInHierarchy());
    for (SceneObject* row : ui->playersInTable) EXPECT_FALSE(row->activeInHierarchy()) << row->name();
    EXPECT_TRUE(ui->table->Find("Footer/Hint")->activeInHierarchy());
    EXPECT_TRUE(ui->table->Find("Footer/OverNum")->activeInHierarchy());
    // The table clears the challenge's panel and the ball strip above it.
    const Rect table = ui->table->GetComponent<RectTransform>()->ScreenRect();
    for (SceneObject* panel : {ui->topLeftUI, ui->topRightUI}) {
        const Rect r = panel->GetComponent<RectTransform>()->ScreenRect();
        EXPECT_GT(table.y, r.y + r.height) << panel->name();
    }
}

// The bottom ad banner never covers the table between deliveries, its hint or its way out, in
// the windows players use: a quick match's batting card and a challenge's footer alike.
TEST(MatchTableBannerTest, TheTableAndItsControlsKeepClearOfTheBanner) {
    const Vec2 windows[] = {{1280, 720}, {1920, 1080}, {2340, 1080}, {844, 390}};
    const auto overlap = [](const Rect& a, const Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };
    for (const char* sceneName : {"Game", "Challenges"}) {
        SCOPED_TRACE(sceneName);
        StaticManager::ResetToDefaults();
        StaticManager::selectedTeam = "Bayside Comets";
        StaticManager::selectedChallengeIndex = 0;
        testing_support::TempDir dir;
        HeadlessApp app{testing_support::QuietConfig(dir.path(), 5)};
        scenes::RegisterGameScenes(app.engine().runtime());
        app.LoadScene(sceneName);
        app.Step();
        GameUIManager* ui = StaticManager::gameUIManager;
        ASSERT_NE(ui, nullptr);
        ASSERT_TRUE(ui->table->activeInHierarchy());
        for (const Vec2& w : windows) {
            SCOPED_TRACE(std::to_string(int(w.x)) + "x" + std::to_string(int(w.y)));
            WindowInput router{WindowInputConfig{}};
            router.FitWindow(w.x, w.y, app.engine().ui());
            const Rect banner = BannerRect(router.viewport().screen);
            for (const char* part : {"", "Footer/Hint", "Footer/QuitButton", "Footer/OverNum"}) {
                SceneObject* object = *part ? ui->table->Find(part) : ui->table;
                ASSERT_NE(object, nullptr) << part;
                const Rect r = object->GetComponent<RectTransform>()->ScreenRect();
                EXPECT_FALSE(overlap(r, banner)) << (*part ? part : "Table") << " bottom " << r.y + r.height
                                                 << ", banner top " << banner.y;
            }
        }
    }
}

}  // namespace
