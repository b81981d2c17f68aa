// The chase at a glance: runs still needed beside the score, and the final line of the end panel.
#include <gtest/gtest.h>

#include "engine/backends/headless/headless_app.h"
#include "platform/ui.h"
#include "test_support.h"
#include "ui/chase_info.h"

using namespace engine;

namespace {

TEST(ChaseInfoTest, TheTargetMustBeBeatenNotEqualled) {
    struct Case {
        int target, total, wickets;
        const char* need;
        const char* chase;
    };
    const Case cases[] = {
        {70, 0, 0, "NEED 71", "0/0, needed 71"},
        {70, 69, 3, "NEED 2", "69/3, needed 71"},
        {70, 70, 3, "NEED 1", "70/3, needed 71"},
        {70, 74, 4, "", "74/4, needed 71"},
        {-1, 10, 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.need);
        EXPECT_EQ(ChaseInfo::NeedLine(c.target, c.total), c.need);
        EXPECT_EQ(ChaseInfo::ChaseLine(c.target, c.total, c.wickets), c.chase);
    }
}

TEST(ChaseInfoTest, FollowsTheScoreboardLabelsAndIgnoresTextThatIsNoNumber) {
    testing_support::TempDir dir;
    HeadlessApp app{EngineConfig{dir.path(), 1, false}};
    Text *target = nullptr, *total = nullptr, *wickets = nullptr, *need = nullptr, *chase = nullptr;
    app.RegisterScene("Hud", [&](Scene& scene) {
        auto label = [&scene](const char* name, const char* text) {
            return scene.CreateObject(name)->AddComponent<Text>(text);
        };
        target = label("TargetRun", "");
        total = label("TotalRun", "0");
        wickets = label("OutPlayerNum", "0");
        need = label("NeedText", "");
        chase = label("ChaseText", "");
        auto* info = scene.CreateObject("Chase")->AddComponent<ChaseInfo>();
        info->targetRun = target;
        info->totalRun = total;
        info->outPlayerNum = wickets;
        info->needText = need;
        info->chaseText = chase;
    });
    app.LoadScene("Hud");
    app.Step();
    // Before the match set-up writes the target there is nothing to chase.
    EXPECT_EQ(need->text(), "");
    target->SetText("72");
    total->SetText("40");
    wickets->SetText("2");
    app.Step();
    EXPECT_EQ(need->text(), "NEED 33");
    EXPECT_EQ(chase->text(), "40/2, needed 73");
    total->SetText("40 runs");
    app.Step();
    EXPECT_EQ(need->text(), "");
}

}  // namespace
