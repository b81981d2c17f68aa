// The batter's small trigger behaviours and the three-colour selector.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/lbw_stopper.h"
#include "core/select_possibility.h"
#include "core/silinecek.h"
#include "core/start_anim.h"
#include "core/static_manager.h"
#include "engine/engine.h"
#include "match_fixture.h"
#include "platform/prefs.h"
#include "scene_helpers.h"

using namespace engine;
using match_fixture::MatchApp;
using scene_helpers::LoadTiny;
using scene_helpers::Sphere;
using scene_helpers::TinyApp;
using scene_helpers::Volume;

namespace {

// One object sent through the speed volume: its tag, whether a press has already happened, and
// whether the swing speed should change.
struct SpeedCase {
    const char* name;
    const char* tag;
    bool pressed;
    bool sets;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failures instead
// of the raw bytes of the struct.
void PrintTo(const SpeedCase& c, std::ostream* os) { *os << c.name; }

class BattingSpeed : public ::testing::TestWithParam<SpeedCase> {};

// A sphere flies through a volume placed on the lane, and the batter's Speed parameter shows
// whether the volume reacted.
TEST_P(BattingSpeed, BallBeforeAnyPressSetsTheSwingSpeed) {
    const SpeedCase& c = GetParam();
    MatchApp t;
    t.Load();
    t.TapToStart();
    Scene& scene = t.app.scene();
    Volume(scene, "SpeedVolume", "Untagged", {match_fixture::kLaneX, 1.0f, 12.0f}, Vec3(1.0f))
        ->AddComponent<silinecek>()
        ->animSpeed = 0.4f;
    // A static flag belongs to the whole process and not to one MatchApp, so each case sets its
    // own value once the match is under way.
    StaticManager::isPressed = c.pressed;
    Rigidbody* mover = Sphere(scene, "Mover", c.tag, {match_fixture::kLaneX, 1.0f, 15.0f});
    mover->SetVelocity({0.0f, 0.0f, -10.0f});
    // At 10 units a second the mover covers 5 units, from z 15 to about z 10, passing the volume
    // centred on z 12.
    t.app.StepSeconds(0.5);
    // Guards the cases that expect no change: they would pass for nothing if the mover had not
    // reached the volume.
    ASSERT_LT(mover->object().position().z, 11.0f);
    // 0.4 is the animSpeed given to the volume above; 1.0 is the value the parameter keeps when
    // nothing sets it.
    EXPECT_EQ(t.m.batterAnim->GetFloat("Speed"), c.sets ? 0.4f : 1.0f);
}

// The second and third cases each change one condition of the first, so a failure points at the
// press check or the tag check.
INSTANTIATE_TEST_SUITE_P(BattingSpeedCases, BattingSpeed,
                         ::testing::Values(SpeedCase{"Ball", "ball", false, true},
                                           SpeedCase{"AfterPress", "ball", true, false},
                                           SpeedCase{"NotTheBall", "Untagged", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BrakeCase {
    const char* name;
    const char* option;  // nullptr: the preference is absent
    const char* tag;
    bool brakes;
};

void PrintTo(const BrakeCase& c, std::ostream* os) { *os << c.name; }

class BattingLbw : public ::testing::TestWithParam<BrakeCase> {};

// Drag is read twice, once just after the ball enters and once after the brake has run out. A
// braked ball ends at 0.1 and not at its original 0.
TEST_P(BattingLbw, OptionOnBrakesTheBallForOneSecondThenLeavesItAtALowDrag) {
    const BrakeCase& c = GetParam();
    TinyApp tiny(0.05);
    // Written before the scene is built, so the stopper finds the option whenever it first reads
    // it.
    if (c.option) tiny.app.engine().context().prefs->SetString("isLBW", c.option);
    Rigidbody* ball = nullptr;
    LoadTiny(tiny.app, [&](Scene& scene) {
        Volume(scene, "Pads", "Untagged", Vec3(0.0f), Vec3(1.0f))->AddComponent<LBWStopper>();
        ball = Sphere(scene, "Ball", c.tag, {0.0f, 0.0f, 3.0f});
    });
    ball->SetVelocity({0.0f, 0.0f, -10.0f});
    // Without braking the ball would go from z 3 to z 0 in this time; a braked one stops short but
    // must still be below 1.2, which the next check requires as proof that it entered.
    tiny.app.StepSeconds(0.3);
    ASSERT_LT(ball->object().position().z, 1.2f);
    EXPECT_EQ(ball->drag(), c.brakes ? 10.0f : 0.0f);
    // The ball entered no later than 0.3 seconds in, so at 1.3 seconds the one second of braking
    // is over.
    tiny.app.StepSeconds(1.0);
    EXPECT_EQ(ball->drag(), c.brakes ? 0.1f : 0.0f);
}

// OtherValue shows that the option is compared exactly: lower-case "lbw" leaves the brake off,
// just like a missing preference.
INSTANTIATE_TEST_SUITE_P(BattingLbwCases, BattingLbw,
                         ::testing::Values(BrakeCase{"On", "LBW", "ball", true},
                                           BrakeCase{"Absent", nullptr, "ball", false},
                                           BrakeCase{"OtherValue", "lbw", "ball", false},
                                           BrakeCase{"NotTheBall", "LBW", "Untagged", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Both tags must give the same result, because this trigger does not filter by tag.
TEST(BattingStartAnim, AnythingEnteringStartsTheHittingAnimation) {
    for (const char* tag : {"ball", "Untagged"}) {
        TinyApp tiny;
        Animator* hitter = nullptr;
        Rigidbody* mover = nullptr;
        LoadTiny(tiny.app, [&](Scene& scene) {
            hitter = scene.CreateObject("Batter")->AddComponent<Animator>(match_fixture::BatterController());
            Volume(scene, "Crease", "Untagged", Vec3(0.0f), Vec3(1.0f))->AddComponent<StartAnim>()->hitter = hitter;
            mover = Sphere(scene, "Mover", tag, {0.0f, 0.0f, 3.0f});
        });
        mover->SetVelocity({0.0f, 0.0f, -10.0f});
        // After 0.1 seconds the mover is near z 2, still outside the volume, so the idle state
        // proves nothing started early. After 0.25 seconds it is near z 0.5 and has entered.
        tiny.app.StepSeconds(0.1);
        EXPECT_EQ(hitter->currentState(), "Hitter_Idle") << tag;
        tiny.app.StepSeconds(0.15);
        EXPECT_EQ(hitter->currentState(), "Swing") << tag;
    }
}

// A scene with only the selector, its two animators, three markers and the 18 places the markers
// can be sent to. A test calls the selector directly and reads the outcome through Row.
struct Selector {
    TinyApp tiny;
    SelectPossibility* select = nullptr;
    Animator* hitter = nullptr;
    Animator* pitcher = nullptr;

    explicit Selector(int state, bool start = true) {
        LoadTiny(tiny.app, [&](Scene& scene) {
            hitter = scene.CreateObject("Batter")->AddComponent<Animator>(match_fixture::BatterController());
            pitcher = scene.CreateObject("Bowler")->AddComponent<Animator>(match_fixture::BowlerController(true));
            select = scene.CreateObject("Selector")->AddComponent<SelectPossibility>();
            select->start = start;
            select->state = state;
            select->hitter = hitter;
            select->pitcher = pitcher;
            select->stack1 = scene.CreateObject("Stack1");
            select->stack2 = scene.CreateObject("Stack2");
            select->stack3 = scene.CreateObject("Stack3");
            // Addresses of the selector's 18 separate fields, arranged by row and marker, so that
            // the loop can fill each with an object whose position encodes its place.
            SceneObject** slots[6][3] = {
                {&select->pos1_1, &select->pos1_2, &select->pos1_3}, {&select->pos2_1, &select->pos2_2, &select->pos2_3},
                {&select->pos3_1, &select->pos3_2, &select->pos3_3}, {&select->pos4_1, &select->pos4_2, &select->pos4_3},
                {&select->pos5_1, &select->pos5_2, &select->pos5_3}, {&select->pos6_1, &select->pos6_2, &select->pos6_3}};
            for (int r = 0; r < 6; ++r)
                for (int k = 0; k < 3; ++k) {
                    *slots[r][k] = scene.CreateObject("Pos" + std::to_string(r + 1) + "_" + std::to_string(k + 1));
                    (*slots[r][k])->SetPosition(RowPosition(r + 1, k + 1));
                }
        });
        // Runs a frame before a test touches the selector, so the tests start from a hitter
        // already held at speed 0.
        tiny.app.Step();
    }
    // Gives every place its own position: row 3, marker 2 is (3, 2, 7). Markers on the wrong row
    // or swapped among themselves therefore match no row.
    static Vec3 RowPosition(int row, int k) { return {static_cast<float>(row), static_cast<float>(k), 7.0f}; }
    // The row the three markers stand on, or 0 when they are not on one.
    int Row() const {
        // Exact comparison works because the markers are given the places' positions unchanged; a
        // computed position would need a tolerance.
        for (int r = 1; r <= 6; ++r)
            if (select->stack1->position() == RowPosition(r, 1) && select->stack2->position() == RowPosition(r, 2) &&
                select->stack3->position() == RowPosition(r, 3))
                return r;
        return 0;
    }
};

TEST(BattingSelector, EachStateMovesTheMarkersToItsRowAndStartsTheThrow) {
    // Seven states share six rows: states 1 and 2 both lead to row 2, so from state 2 upward the
    // row number equals the state.
    const int rowOfState[7] = {1, 2, 2, 3, 4, 5, 6};
    for (int state = 0; state <= 6; ++state) {
        Selector s(state);
        EXPECT_EQ(s.hitter->speed(), 0.0f);
        s.select->HitSelector();
        EXPECT_EQ(s.Row(), rowOfState[state]) << "state " << state;
        EXPECT_FLOAT_EQ(s.hitter->speed(), 0.83f);
        EXPECT_TRUE(s.pitcher->applyRootMotion());
        // The throw was only requested so far; the animator changes state when it is next stepped.
        s.tiny.app.Step();
        EXPECT_EQ(s.pitcher->currentState(), "Throw");
    }
    // The values just outside 0 to 6 must change nothing: markers, hitter speed and root motion
    // all stay as they were.
    for (int state : {-1, 7}) {
        Selector s(state);
        s.select->HitSelector();
        EXPECT_EQ(s.Row(), 0);
        EXPECT_EQ(s.hitter->speed(), 0.0f);
        EXPECT_FALSE(s.pitcher->applyRootMotion());
    }
}

TEST(BattingSelector, ColoursDrawTheirStatesAndOtherTextKeepsTheState) {
    // State 4 is not among the states expected from any colour below, so a result cannot be
    // mistaken for the starting value.
    Selector s(4);
    std::set<int> green, orange;
    // With two equally likely states per colour, the chance of 40 draws missing one is about 2 in
    // 10 to the 12th, so the exact set comparison below is not left to luck.
    for (int i = 0; i < 40; ++i) {
        s.select->HitStart("Green");
        green.insert(s.select->state);
        // Holds only for Green, whose states 0 and 1 lead to rows 1 and 2. State 2 also leads to
        // row 2, so the same formula would fail for Orange.
        EXPECT_EQ(s.Row(), s.select->state + 1);
        s.select->HitStart("Orange");
        orange.insert(s.select->state);
    }
    EXPECT_EQ(green, (std::set<int>{0, 1}));
    EXPECT_EQ(orange, (std::set<int>{2, 3}));
    s.select->HitStart("Red");
    EXPECT_EQ(s.select->state, 5);
    EXPECT_EQ(s.Row(), 5);
    // Unknown text draws no new state, so the 5 left by Red remains.
    s.select->HitStart("Blue");
    EXPECT_EQ(s.select->state, 5);

    // Not started: nothing at all, not even the state.
    Selector off(4, false);
    off.select->HitStart("Red");
    EXPECT_EQ(off.select->state, 4);
    EXPECT_EQ(off.Row(), 0);
    // The hitter is held at speed 0 even when the selector is not started, and HitStart does not
    // release it.
    EXPECT_EQ(off.hitter->speed(), 0.0f);
}

}  // namespace
