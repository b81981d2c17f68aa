// The desktop keys on the real scenes: P pauses and continues a delivery, and Escape backs out of
// every screen the way its own controls do, asking before it leaves a match between deliveries
// and quitting only from the title screen.
#include "scenes/scene_keys.h"

#include <gtest/gtest.h>

#include <string>

#include "core/game_manager.h"
#include "core/static_manager.h"
#include "engine/backends/headless/headless_app.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui_system_impl.h"
#include "modes/quick_match_manager.h"
#include "modes/team_db.h"
#include "scenes/match_hud.h"
#include "scenes/menu_scene.h"
#include "scenes/scenes.h"
#include "sim/sim_app.h"
#include "test_support.h"
#include "ui/game_ui_manager.h"

using namespace engine;

namespace {

// Waiting to Over are states of the match scene, Nets is the practice scene, and Title to Settings
// belong to the menu. Open() turns each into a scene load plus the clicks that lead there.
enum class Screen { Waiting, Asking, Running, Paused, Over, Nets, Title, Teams, Challenges, Settings };

class SceneKeysTest : public ::testing::Test {
protected:
    // Open() loads the match directly, without passing the team screen, so a team is chosen here.
    void SetUp() override {
        PrepareGame(app);
        StaticManager::selectedTeam = TeamDb().teams.front().teamName;
    }
    // A failed ASSERT returns from this helper only: the failure is recorded, but Open() and the
    // test that called it carry on. The step gives the scene a frame to act on the click.
    void Click(const std::string& path) {
        ASSERT_TRUE(app.Click(path)) << path;
        app.Step();
    }
    // Loads the scene of `screen` and brings it there with the player's own controls.
    void Open(Screen screen) {
        switch (screen) {
            case Screen::Waiting:
            case Screen::Asking:
            case Screen::Running:
            case Screen::Paused:
            case Screen::Over:
                app.LoadScene(scenes::kGameScene);
                // A freshly loaded match already waits for the tap, so this state needs no input.
                if (screen == Screen::Waiting) return;
                if (screen == Screen::Asking) {
                    Click(scenes::kTableQuitButtonPath);
                    return;
                }
                // The tap is aimed at a spot looked up from the current UI rather than at a fixed
                // point, because it must start the delivery and not press a control. Paused and
                // Over both pass through this running delivery first.
                app.Tap(WindowInput::EmptyGround(app.engine().ui()));
                app.Step();
                if (screen == Screen::Paused) Click(scenes::kPauseButtonPath);
                if (screen == Screen::Over) {
                    // The tenth out, as the delivery cycle reports it.
                    StaticManager::quickMatchManager->outPlayerNum = 9;
                    StaticManager::quickMatchManager->OutPlayer(0);
                    app.Step();
                }
                return;
            case Screen::Nets: app.LoadScene(scenes::kPracticeScene); return;
            // The menu screens leave the switch here and share the load below. Title needs no
            // click after it.
            default: break;
        }
        app.LoadScene(scenes::kMenuScene);
        if (screen == Screen::Teams) Click(scenes::kQuickMatchButtonPath);
        if (screen == Screen::Challenges) Click(scenes::kChallengesButtonPath);
        if (screen == Screen::Settings) Click(scenes::kSettingsButtonPath);
    }
    // True only if the object and all its parents are active. A path that finds nothing counts as
    // not shown.
    bool Shown(const std::string& path) {
        SceneObject* o = app.scene().FindPath(path);
        return o && o->activeInHierarchy();
    }

    // Must stay declared before `app`: members are built in declaration order and the app's
    // configuration takes this path. They are destroyed in reverse, so the directory also outlives
    // the app.
    testing_support::TempDir dir;
    HeadlessApp app{testing_support::QuietConfig(dir.path(), 5)};
};

TEST_F(SceneKeysTest, EscapeBacksOutOfEveryScreenAndPPausesOnlyADelivery) {
    struct Case {
        const char* what;
        Screen screen;
        WindowKey key;
        const char* sceneAfter;
        int stateAfter;         // isPaused after the key, in the match scenes; -1 elsewhere
        const char* shownAfter;  // a path that shows after the key, or null
        bool quits;
    };
    // Escape and P give the same result in a running or paused delivery, and part between
    // deliveries, where Escape asks to leave and P changes nothing. Only the last row expects a
    // quit.
    const Case cases[] = {
        {"escape between deliveries asks before leaving", Screen::Waiting, WindowKey::Escape, "Game", kWaitingForTap,
         scenes::kLeavePromptPath, false},
        {"escape on the leave prompt stays in the match", Screen::Asking, WindowKey::Escape, "Game", kWaitingForTap,
         "Canvas/Table", false},
        {"space on the leave prompt starts no delivery behind it", Screen::Asking, WindowKey::Space, "Game",
         kWaitingForTap, scenes::kLeavePromptPath, false},
        {"escape in a delivery pauses", Screen::Running, WindowKey::Escape, "Game", kPausedByPlayer,
         "Canvas/PauseMenu", false},
        {"escape on the pause panel continues", Screen::Paused, WindowKey::Escape, "Game", kRunning, nullptr, false},
        {"escape on the end panel leaves", Screen::Over, WindowKey::Escape, "Menu", -1, scenes::kTitleScreenPath,
         false},
        {"P between deliveries has nothing to pause", Screen::Waiting, WindowKey::P, "Game", kWaitingForTap,
         "Canvas/Table", false},
        {"P in a delivery pauses", Screen::Running, WindowKey::P, "Game", kPausedByPlayer, "Canvas/PauseMenu", false},
        {"P on the pause panel continues", Screen::Paused, WindowKey::P, "Game", kRunning, nullptr, false},
        {"escape in the nets goes back to the menu", Screen::Nets, WindowKey::Escape, "Menu", -1,
         scenes::kTitleScreenPath, false},
        {"escape on the team screen goes back", Screen::Teams, WindowKey::Escape, "Menu", -1,
         scenes::kTitleScreenPath, false},
        {"escape on the challenge screen goes back", Screen::Challenges, WindowKey::Escape, "Menu", -1,
         scenes::kTitleScreenPath, false},
        {"escape closes the settings", Screen::Settings, WindowKey::Escape, "Menu", -1, scenes::kTitleScreenPath,
         false},
        {"escape on the title screen quits", Screen::Title, WindowKey::Escape, "Menu", -1, scenes::kTitleScreenPath,
         true},
    };
    // One const router serves every row, while Open() loads the scene again each time, so a row
    // does not depend on where the one before it ended.
    const WindowInput router(scenes::SceneKeys());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(c.screen);
        // Drops a throw that may still be pending from before the key, so the IsInvoking check
        // below can only see one scheduled afterwards.
        if (c.screen == Screen::Waiting || c.screen == Screen::Asking || c.screen == Screen::Paused ||
            c.screen == Screen::Over)
            StaticManager::gameManager->CancelInvoke("ThrowInvoke");
        // The result only reports that the key asks to quit. The app itself keeps running, so the
        // title row can still be checked like the others.
        const bool quits = router.KeyDown(app.engine().input(), app.scene(), app.engine().ui(), c.key);
        app.Step();
        EXPECT_EQ(quits, c.quits);
        EXPECT_EQ(app.scene().name(), c.sceneAfter);
        if (c.stateAfter >= 0) {
            EXPECT_EQ(StaticManager::isPaused, c.stateAfter);
            // No key but the tap keys may start a delivery.
            EXPECT_FALSE((c.screen == Screen::Waiting || c.screen == Screen::Asking) &&
                         StaticManager::gameManager->IsInvoking("ThrowInvoke"));
        }
        // Null in the two rows that continue a delivery. What matters there is that the pause
        // panel has gone, which is checked next.
        if (c.shownAfter) {
            EXPECT_TRUE(Shown(c.shownAfter)) << c.shownAfter;
        }
        // Seeing the expected screen does not prove that the panel over it has closed, so that is
        // checked separately.
        if (c.screen == Screen::Settings || c.screen == Screen::Paused) {
            EXPECT_FALSE(Shown(c.screen == Screen::Settings ? scenes::kSettingsPanelPath : "Canvas/PauseMenu"));
        }
        // The key is tested too because Space is also pressed on this prompt, and there the prompt
        // must remain.
        if (c.key == WindowKey::Escape && c.screen == Screen::Asking) {
            EXPECT_FALSE(Shown(scenes::kLeavePromptPath));
        }
    }
}

TEST_F(SceneKeysTest, TheReloadKeyWorksOnlyInADevelopmentBuild) {
    struct Case {
        bool dev;
        const char* sceneAfter;
    } cases[] = {{false, scenes::kGameScene}, {true, scenes::kMenuScene}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dev ? "with --dev" : "shipped");
        // Reopened for each case, since a reload leaves the app in the menu.
        Open(Screen::Running);
        // Built anew for each case because the key table depends on `dev`.
        WindowInput keys(scenes::SceneKeys(c.dev));
        keys.KeyDown(app.engine().input(), app.scene(), app.engine().ui(), WindowKey::R);
        // A frame runs between press and release, so the game gets to see the key held down.
        app.Step();
        keys.KeyUp(app.engine().input(), WindowKey::R);
        app.Step();
        EXPECT_EQ(app.scene().name(), c.sceneAfter);
        // Whatever scene a reload lands in starts at normal speed.
        if (c.dev) {
            EXPECT_EQ(app.engine().time().timeScale(), 1.0f);
        }
    }
}

}  // namespace
