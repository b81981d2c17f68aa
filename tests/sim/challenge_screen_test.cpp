// The challenge screen: its tiles stand clear of the back button and hold their labels, and a
// press on a challenge that is not open yet does not start it: its tile shakes and settles back,
// and a caption says how many more wins open it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/static_manager.h"
#include "engine/backends/headless/headless_app.h"
#include "engine/runtime/runtime.h"
#include "modes/golden_index_list.h"
#include "modes/save_system.h"
#include "platform/ui.h"
#include "scenes/menu_scene.h"
#include "scenes/scenes.h"
#include "sim/sim_app.h"
#include "test_support.h"
#include "ui/locked_challenge_hint.h"
#include "ui/menu_manager.h"

using namespace engine;

namespace {

// A button's darker lip is drawn this far below its rectangle.
constexpr float kLip = 7.0f;

bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

TEST(ChallengeScreenTest, TilesStandClearOfTheBackButtonAndHoldTheirLabels) {
    testing_support::TempDir dir;
    HeadlessApp app{testing_support::QuietConfig(dir.path(), 5)};
    PrepareGame(app);
    app.LoadScene(scenes::kMenuScene);
    const Rect back = app.scene().FindPath(scenes::kChallengeBackButtonPath)->GetComponent<RectTransform>()->ScreenRect();
    MenuManager* menu = nullptr;
    for (auto& owned : app.scene().objects())
        if (!menu) menu = owned->GetComponent<MenuManager>();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->challengeButtons.size(), 36u);
    for (SceneObject* tile : menu->challengeButtons) {
        SCOPED_TRACE(tile->name());
        const Rect r = tile->GetComponent<RectTransform>()->ScreenRect();
        // Under the back button's lip, or beside it.
        const bool beside = r.x >= back.x + back.width || r.x + r.width <= back.x;
        EXPECT_TRUE(beside || r.y >= back.y + back.height + kLip) << r.y;
        EXPECT_LE(r.y + r.height + kLip, kReferenceHeight);
        // The number and every line of the goal inside the tile, the goal clear of the number:
        // beside it or under it.
        const Rect number = tile->Find("Text")->GetComponent<RectTransform>()->ScreenRect();
        EXPECT_TRUE(Inside(number, r));
        for (SceneObject* child : tile->children()) {
            if (child->name() != "Goal" && child->name() != "NoOut") continue;
            const Rect line = child->GetComponent<RectTransform>()->ScreenRect();
            EXPECT_TRUE(Inside(line, r)) << child->name();
            EXPECT_TRUE(line.x >= number.x + number.width || line.y >= number.y + number.height) << child->name();
        }
    }
}

TEST(ChallengeScreenTest, TheLockedMessageCountsTheWinsStillNeeded) {
    struct Case {
        int index, completed;
        const char* message;
    };
    const Case cases[] = {
        {18, 0, "Win 1 more challenge to open challenge 19."},
        {35, 0, "Win 18 more challenges to open challenge 36."},
        {21, 2, "Win 2 more challenges to open challenge 22."},
        // Repeated wins count, as they do for opening.
        {20, 3, "Win 1 more challenge to open challenge 21."},
    };
    for (const Case& c : cases) EXPECT_EQ(LockedChallengeHint::Message(c.index, c.completed), c.message);
}

TEST(ChallengeScreenTest, ALockedTileShakesAndSaysWhyAndAnOpenOneStillStarts) {
    testing_support::TempDir dir;
    HeadlessApp app{testing_support::QuietConfig(dir.path(), 5)};
    PrepareGame(app);
    // Two wins stored: challenges 1 to 20 are open.
    StaticManager::goldenIndexes = std::make_unique<GoldenIndexList>();
    StaticManager::goldenIndexes->Add(0);
    StaticManager::goldenIndexes->Add(1);
    engine::FileSaver progress = SaveSystem::ProgressSaver(app.engine().files());
    SaveSystem::SaveChallengeIndex(progress);
    ASSERT_TRUE(progress.Finish(app.engine().log()));
    app.LoadScene(scenes::kMenuScene);
    ASSERT_TRUE(app.Click(scenes::kChallengesButtonPath));
    app.Step();
    MenuManager* menu = nullptr;
    for (auto& owned : app.scene().objects())
        if (!menu) menu = owned->GetComponent<MenuManager>();
    ASSERT_NE(menu, nullptr);
    SceneObject* hint = app.scene().FindPath(scenes::kLockedHintPath);
    ASSERT_NE(hint, nullptr);
    EXPECT_FALSE(hint->activeInHierarchy());

    SceneObject* locked = menu->challengeButtons[21];
    ASSERT_FALSE(locked->GetComponent<Button>()->interactable());
    auto* rect = locked->GetComponent<RectTransform>();
    const Rect rest = rect->ScreenRect();
    ASSERT_TRUE(app.Click(locked->Path()));
    app.Step();
    EXPECT_EQ(app.scene().name(), scenes::kMenuScene);
    ASSERT_TRUE(hint->activeInHierarchy());
    EXPECT_EQ(hint->Find("Text")->GetComponent<Text>()->text(), "Win 2 more challenges to open challenge 22.");
    // It moves sideways only, and comes back to rest exactly.
    float widest = 0.0f;
    for (int i = 0; i < 30; ++i) {
        app.Step();
        const Rect now = rect->ScreenRect();
        EXPECT_EQ(now.y, rest.y);
        widest = std::max(widest, std::abs(now.x - rest.x));
    }
    EXPECT_GT(widest, 3.0f);
    EXPECT_EQ(rect->ScreenRect().x, rest.x);
    // The caption goes after a few seconds.
    app.StepSeconds(3.0);
    EXPECT_FALSE(hint->activeInHierarchy());

    // An open tile says nothing and starts its challenge.
    ASSERT_TRUE(app.Click(menu->challengeButtons[19]->Path()));
    app.Step();
    EXPECT_EQ(app.scene().name(), scenes::kChallengesScene);
    EXPECT_EQ(StaticManager::selectedChallengeIndex, 19);
}

}  // namespace
