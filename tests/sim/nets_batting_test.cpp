// Batting in the practice nets: the hit buttons judge the pitcher's ball against the match's zone
// distances at the press's own moment, and the readout says how it went.
#include <gtest/gtest.h>

#include <string>

#include "core/nets_timing.h"
#include "core/static_manager.h"
#include "engine/backends/headless/headless_app.h"
#include "engine/runtime/runtime.h"
#include "platform/ui.h"
#include "scenes/scenes.h"
#include "test_support.h"

using namespace engine;

namespace {

struct Outcome {
    Point zone = Point::Zero;
    std::string readout;
};

// Bowls a green ball and presses a hit button once the ball is nearer than `pressZ`.
Outcome Bat(float pressZ, const char* button) {
    StaticManager::ResetToDefaults();
    testing_support::TempDir dir;
    HeadlessApp app{testing_support::QuietConfig(dir.path(), 3)};
    scenes::RegisterGameScenes(app.engine().runtime());
    app.LoadScene(scenes::kPracticeScene);
    NetsTiming* nets = app.scene().FindPath("NetsTiming")->GetComponent<NetsTiming>();
    SceneObject* ball = nets->ball ? &nets->ball->object() : nullptr;
    EXPECT_TRUE(ball);
    if (!ball) return {};
    EXPECT_TRUE(app.Click("Canvas/Colours/Green"));
    bool pressed = false;
    Text* readout = app.scene().FindPath("Canvas/TimingReadout")->GetComponent<Text>();
    for (int frame = 0; frame < 60 * 8; ++frame) {
        app.Step();
        if (!pressed && ball->parent() == nullptr && ball->position().z <= pressZ) pressed = app.Click(button);
        if (readout->object().activeInHierarchy()) return {nets->zone, readout->text()};
    }
    ADD_FAILURE() << "no readout in 8 s";
    return {};
}

}  // namespace

TEST(NetsBattingTest, AHitButtonTakesTheZoneOfItsMomentAndTheReadoutSaysSo) {
    struct Case {
        float pressZ;
        const char* button;
        Point zone;
        const char* readoutStart;
    };
    const std::vector<Case> cases{
        {5.5f, "Canvas/HitButtons/RightHitButton", Point::Six, "6  "},
        {11.0f, "Canvas/HitButtons/LeftHitButton", Point::Two, "2  EARLY"},
        {2.5f, "Canvas/HitButtons/RightHitButton", Point::Zero, "LATE"},
        {-100.0f, "Canvas/HitButtons/RightHitButton", Point::Zero, "NO STROKE"},
    };
    for (const Case& c : cases) {
        Outcome o = Bat(c.pressZ, c.button);
        EXPECT_EQ(o.zone, c.zone) << c.pressZ;
        EXPECT_EQ(o.readout.rfind(c.readoutStart, 0), 0u) << c.pressZ << ": " << o.readout;
    }
}
