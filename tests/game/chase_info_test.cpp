// The chase at a glance: runs still needed beside the score, and the final line of the end panel.
#include "ui/chase_info.h"

#include <gtest/gtest.h>

#include <string>

#include "core/static_manager.h"
#include "hud_fixture.h"
#include "modes/quick_match_manager.h"
#include "platform/ui.h"

using namespace engine;
using hud_fixture::LabelText;

namespace {

TEST(ChaseInfoTest, TheTargetMustBeBeatenNotEqualled) {
    struct Case {
        int target, total, wickets;
        const char* need;
        const char* chase;
    };
    // Runs needed are target + 1 - total: 70 + 1 - 57 = 14. A level score still needs 1, and once
    // the target is passed the line is empty. At ten wickets "all out" takes the place of the
    // wicket count.
    const Case cases[] = {
        {70, 0, 0, "NEED 71", "0/0, needed 71"},          {70, 69, 3, "NEED 2", "69/3, needed 71"},
        {70, 70, 3, "NEED 1", "70/3, needed 71"},         {70, 74, 4, "", "74/4, needed 71"},
        {70, 57, 10, "NEED 14", "57 all out, needed 71"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chase);
        EXPECT_EQ(ChaseInfo::NeedLine(c.target, c.total), c.need);
        EXPECT_EQ(ChaseInfo::ChaseLine(c.target, c.total, c.wickets), c.chase);
    }
}

class ChaseInfoSceneTest : public hud_fixture::ModeSceneTest<QuickMatchManager> {
protected:
    void SetUp() override {
        RegisterModeScene("Game");
        StaticManager::selectedTeam = "Coral Sharks";
        app.LoadScene("Game");
        app.Step();
    }
    void Report(int runs) {
        // Here 0 means an out, so this helper can't report a ball without runs. The Step at the
        // end lets the labels catch up before they are read.
        StartDelivery();
        if (runs > 0)
            manager->HitPlayer(runs);
        else
            manager->OutPlayer(0);
        app.Step();
    }
    std::string Need() const { return LabelText(hud.topLeftUI, "Row2/NeedText"); }
    std::string Final() const { return LabelText(hud.gameOverMenu, "ChaseText"); }
    // Taken from the manager's own target, so the tests hold whatever target the match is given.
    std::string Needed() const { return ", needed " + std::to_string(manager->targetRun + 1); }
};

TEST_F(ChaseInfoSceneTest, TheEndPanelCountsTheWinningRunsThatTheBoardNeverShows) {
    EXPECT_EQ(Need(), "NEED " + std::to_string(manager->targetRun + 1));
    Report(0);
    Report(4);
    // 4 runs off target + 1 leaves target - 3; the out before them changes nothing.
    EXPECT_EQ(Need(), "NEED " + std::to_string(manager->targetRun - 3));
    // Moves the score to two short of the target, so that a single six ends the match at target +
    // 4 with one wicket down.
    manager->totalRun = manager->targetRun - 2;
    Report(6);
    ASSERT_EQ(StaticManager::isPaused, kMatchOver);
    EXPECT_EQ(Final(), std::to_string(manager->targetRun + 4) + "/1" + Needed());
}

TEST_F(ChaseInfoSceneTest, TheTenthWicketReadsAllOut) {
    Report(2);
    // Ten outs in a row; the tenth ends the innings.
    for (int i = 0; i < 10; ++i) Report(0);
    ASSERT_EQ(StaticManager::isPaused, kMatchOver);
    // The board stops at nine; the innings is over all the same.
    EXPECT_EQ(LabelText(hud.topLeftUI, "Row1/OutPlayerNum"), "9");
    EXPECT_EQ(Final(), "2 all out" + Needed());
}

TEST_F(ChaseInfoSceneTest, ALabelDestroyedIsMissedAndOneMadeInItsPlaceIsWritten) {
    SceneObject* row2 = hud.topLeftUI->Find("Row2");
    app.scene().Destroy(row2->Find("NeedText"));
    // The frame that frees it, and a report after it, run without it.
    app.Step();
    Report(1);
    // The text LabelText gives for a label that isn't there.
    EXPECT_EQ(Need(), "<missing>");
    app.scene().CreateObject("NeedText", row2)->AddComponent<Text>("");
    Report(1);
    // Two singles make target + 1 - 2. The run reported while the label was gone still counts, and
    // the new object is found by its name and place.
    EXPECT_EQ(Need(), "NEED " + std::to_string(manager->targetRun - 1));
}

}  // namespace
