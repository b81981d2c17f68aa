// The real scenes on screens of other shapes than 16:9: a widget that stands at an edge or a
// corner of the 1920x1080 layout stays that far from the window's own edge, one in the middle
// stays in the middle, and none is stretched.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/static_manager.h"
#include "engine/backends/headless/headless_app.h"
#include "engine/backends/window_input.h"
#include "engine/ui/ui_system_impl.h"
#include "modes/team_db.h"
#include "platform/ui.h"
#include "scenes/match_hud.h"
#include "scenes/menu_scene.h"
#include "scenes/practice_scene.h"
#include "scenes/scenes.h"
#include "sim/sim_app.h"
#include "test_support.h"
#include "ui/menu_manager.h"
#include "ui/screen_shape_layout.h"

using namespace engine;

namespace {

enum Keeps : unsigned {
    kLeft = 1,
    kRight = 2,
    kTop = 4,
    kBottom = 8,
    kMiddleX = 16,
    kMiddleY = 32,
    // Over the whole window, whatever its shape: a modal shade.
    kCovers = 64,
    // The menus: up and down it keeps its place in the reference layout's height, which stands in
    // the middle of a window taller than 16:9 (a tablet, a phone upright).
    kInBand = 128,
};

// One expectation: the widget found at this path in this scene, and the distances that must
// survive a change of window shape.
struct Widget {
    const char* scene;
    std::string path;
    unsigned keeps;
};

// Distances from a rectangle to the sides and the middle of a screen, all in one unit.
struct Place {
    // Sides are measured inward, so a negative value means the rectangle hangs over that edge. The
    // middle offsets are signed: positive is right of or below the centre.
    float left, right, top, bottom, middleX, middleY, width, height;
};

// The values are listed in Place's field order, which the aggregate needs. A 200 wide rectangle at
// x = 860 on a 1920 wide screen gives left 860, right 860 and middleX 0.
Place PlaceOn(const Rect& r, Vec2 screen) {
    return {r.x,
            screen.x - (r.x + r.width),
            r.y,
            screen.y - (r.y + r.height),
            r.x + r.width / 2 - screen.x / 2,
            r.y + r.height / 2 - screen.y / 2,
            r.width,
            r.height};
}

TEST(WideScreenLayoutTest, EdgeAndCornerWidgetsFollowTheWindowsEdges) {
    const std::vector<Widget> widgets{
        {"Game", "Canvas/TopLeftUI", kLeft | kTop},
        {"Game", "Canvas/TopRightUI", kRight | kTop},
        {"Game", scenes::kLeftHitButtonPath, kLeft | kBottom},
        {"Game", scenes::kRightHitButtonPath, kRight | kBottom},
        {"Game", scenes::kPauseButtonPath, kMiddleX | kTop},
        {"Game", "Canvas/Table", kMiddleX | kTop},
        {"Game", "Canvas/PauseMenu", kMiddleX | kMiddleY},
        {"Challenges", "Canvas/TopLeftUI", kLeft | kTop},
        {"Challenges", "Canvas/Table", kMiddleX | kBottom},
        {"Menu", scenes::kSettingsButtonPath, kLeft | kBottom | kInBand},
        {"Menu", scenes::kQuickMatchButtonPath, kMiddleX | kTop | kInBand},
        {"Menu", scenes::kTeamBackButtonPath, kLeft | kTop | kInBand},
        {"Menu", scenes::kChallengeBackButtonPath, kLeft | kTop | kInBand},
        {"Menu", std::string(scenes::kChallengeScreenPath) + "/Grid", kMiddleX | kTop | kInBand},
        {"Menu", "Canvas/TopBar/BallStock", kLeft | kTop | kInBand},
        {"Menu", "Canvas/TopBar/GoldPanel", kRight | kTop | kInBand},
        {"Menu", std::string(scenes::kSettingsPanelPath) + "/Shade", kCovers},
        {"Practice", scenes::kPracticeMenuPath, kLeft | kTop},
        {"Practice", scenes::kPracticeAgainPath, kRight | kBottom},
        {"Practice", scenes::kPracticeLobPath, kRight | kBottom},
        {"Practice", "Canvas/Colours", kMiddleX | kBottom},
    };
    struct Window {
        const char* what;
        float width, height;
    };
    const Window windows[] = {{"phone sideways 19.5:9", 2340, 1080}, {"small phone 19.5:9", 1560, 720},
                              {"ultra-wide 21:9", 2560, 1080},       {"4:3", 1024, 768},
                              {"tablet 16:10", 2560, 1600},          {"portrait", 720, 1280}};

    testing_support::TempDir dir;
    HeadlessApp app{testing_support::QuietConfig(dir.path(), 3)};
    PrepareGame(app);
    StaticManager::selectedTeam = TeamDb().teams.front().teamName;
    UiSystem& ui = app.engine().ui();
    WindowInput router{WindowInputConfig{}};
    std::string loaded;
    for (const Widget& w : widgets) {
        SCOPED_TRACE(std::string(w.scene) + " " + w.path);
        if (loaded != w.scene) {
            ui.SetScreenSize({kReferenceWidth, kReferenceHeight});
            app.LoadScene(w.scene);
            loaded = w.scene;
        }
        SceneObject* object = app.scene().FindPath(w.path);
        ASSERT_NE(object, nullptr);
        auto* rect = object->GetComponent<RectTransform>();
        ASSERT_NE(rect, nullptr);
        ui.SetScreenSize({kReferenceWidth, kReferenceHeight});
        app.Step();
        const Place designed = PlaceOn(rect->ScreenRect(), {kReferenceWidth, kReferenceHeight});
        for (const Window& win : windows) {
            SCOPED_TRACE(win.what);
            router.FitWindow(win.width, win.height, ui);
            // A frame, in which the scene follows the window's shape.
            app.Step();
            const ReferenceViewport& view = router.viewport();
            // Upright, the menus have a layout of their own (PortraitMenusTest).
            if (std::string(w.scene) == scenes::kMenuScene && ScreenShapeLayout::IsPortrait(view.screen)) continue;
            const Rect r = rect->ScreenRect();
            // Where the player sees it, in window pixels.
            const Vec2 topLeft = view.ToWindow({r.x, r.y});
            const Rect shown{topLeft.x, topLeft.y, r.width * view.scale, r.height * view.scale};
            Place seen = PlaceOn(shown, {win.width, win.height});
            const float s = view.scale;
            if (w.keeps & kInBand) {
                const float above = (win.height - kReferenceHeight * s) / 2;
                seen.top -= above;
                seen.bottom -= above;
            }
            const float tolerance = 0.05f;
            if (w.keeps & kCovers) {
                EXPECT_TRUE(seen.left <= 0 && seen.right <= 0 && seen.top <= 0 && seen.bottom <= 0);
                continue;
            }
            EXPECT_NEAR(seen.width, designed.width * s, tolerance);
            EXPECT_NEAR(seen.height, designed.height * s, tolerance);
            if (w.keeps & kLeft) {
                EXPECT_NEAR(seen.left, designed.left * s, tolerance);
            }
            if (w.keeps & kRight) {
                EXPECT_NEAR(seen.right, designed.right * s, tolerance);
            }
            if (w.keeps & kTop) {
                EXPECT_NEAR(seen.top, designed.top * s, tolerance);
            }
            if (w.keeps & kBottom) {
                EXPECT_NEAR(seen.bottom, designed.bottom * s, tolerance);
            }
            if (w.keeps & kMiddleX) {
                EXPECT_NEAR(seen.middleX, designed.middleX * s, tolerance);
            }
            if (w.keeps & kMiddleY) {
                EXPECT_NEAR(seen.middleY, designed.middleY * s, tolerance);
            }
            // Whole on the window.
            EXPECT_GE(seen.left, -tolerance);
            EXPECT_GE(seen.right, -tolerance);
            EXPECT_GE(seen.top, -tolerance);
            EXPECT_GE(seen.bottom, -tolerance);
        }
    }
}

}  // namespace

namespace {

// On an upright screen the title's buttons stand in a column, the challenge tiles three across
// down the screen's height and the top bar along the screen's own top; the record keeps its
// layout in the middle with BACK in the top row; turned back, the landscape layout returns exactly.
TEST(PortraitMenusTest, AnUprightScreenStacksTheMenusAndTurningBackRestoresThem) {
    testing_support::TempDir dir;
    HeadlessApp app{testing_support::QuietConfig(dir.path(), 3)};
    PrepareGame(app);
    UiSystem& ui = app.engine().ui();
    WindowInput router{WindowInputConfig{}};
    app.LoadScene(scenes::kMenuScene);
    const std::vector<SceneObject*>& tiles = scenes::FindMenuBehaviours(app.scene()).menu->challengeButtons;
    ASSERT_EQ(tiles.size(), 36u);
    std::vector<std::string> paths{scenes::kQuickMatchButtonPath, scenes::kChallengesButtonPath};
    for (int tile : {0, 1, 3, 35}) paths.push_back(tiles[static_cast<std::size_t>(tile)]->Path());
    paths.push_back("Canvas/TopBar");
    paths.push_back("Canvas/RecordScreen/BackButton");
    paths.push_back("Canvas/RecordScreen/Heading");
    for (const std::string& path : paths) ASSERT_NE(app.scene().FindPath(path), nullptr) << path;
    auto rects = [&](float width, float height) {
        router.FitWindow(width, height, ui);
        app.Step();
        std::vector<Rect> out;
        for (const std::string& path : paths) out.push_back(app.scene().FindPath(path)->GetComponent<RectTransform>()->ScreenRect());
        return out;
    };
    const std::vector<Rect> wide = rects(1280, 720);
    for (const auto& [width, height] : {std::pair{720.0f, 1280.0f}, std::pair{768.0f, 1024.0f}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(width)) + "x" + std::to_string(static_cast<int>(height)));
        const std::vector<Rect> upright = rects(width, height);
        const Vec2 screen = ui.screenSize();
        const Rect &quick = upright[0], &challenges = upright[1], &first = upright[2], &second = upright[3],
                   &fourth = upright[4], &last = upright[5], &bar = upright[6], &recordBack = upright[7],
                   &recordHeading = upright[8];
        EXPECT_NEAR(quick.Center().x, challenges.Center().x, 0.5f);
        EXPECT_GT(challenges.y, quick.y + quick.height);
        EXPECT_NEAR(second.y, first.y, 0.5f);
        EXPECT_NEAR(fourth.x, first.x, 0.5f);
        EXPECT_GT(fourth.y, first.y + first.height);
        // The grid takes most of the screen's height, and the tiles grow with it.
        EXPECT_GT(last.y + last.height - first.y, screen.y * 0.6f);
        EXPECT_GT(first.height, wide[2].height);
        EXPECT_LT(bar.y, 10.0f);
        // A screen kept as in landscape stands in the middle, its BACK still in the top row.
        EXPECT_NEAR(recordBack.y, wide[7].y, 0.5f);
        EXPECT_NEAR(recordHeading.y, wide[8].y + (screen.y - kReferenceHeight) / 2, 0.5f);
    }
    const std::vector<Rect> back = rects(1280, 720);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(paths[i]);
        EXPECT_FLOAT_EQ(back[i].x, wide[i].x);
        EXPECT_FLOAT_EQ(back[i].y, wide[i].y);
        EXPECT_FLOAT_EQ(back[i].width, wide[i].width);
        EXPECT_FLOAT_EQ(back[i].height, wide[i].height);
    }
}

}  // namespace
