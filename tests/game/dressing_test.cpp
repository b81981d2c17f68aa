// The stadium's dressing: texture scroll, crowd flicker, kits, walkers, the swing, the height
// lock, the hand on the ball and the guide lines.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dressing/change_uniform.h"
#include "dressing/crowd_controller.h"
#include "dressing/example.h"
#include "dressing/foroffset.h"
#include "dressing/ik_control.h"
#include "dressing/move_box.h"
#include "dressing/on_draw_gismoss.h"
#include "dressing/path_follower.h"
#include "dressing/temp.h"
#include "platform/animation.h"
#include "platform/figure.h"
#include "platform/render.h"
#include "platform/time.h"
#include "scene_helpers.h"

using namespace engine;
using scene_helpers::LoadTiny;
using scene_helpers::TinyApp;

namespace {

// Makes an object without naming a parent, places it, and returns it so a component can be chained
// straight on.
SceneObject* At(Scene& scene, const std::string& name, Vec3 p) {
    SceneObject* o = scene.CreateObject(name);
    o->SetPosition(p);
    return o;
}

TEST(Dressing, ForoffsetScrollsOnlyItsOwnMaterialAndStandsStillWithTimeStopped) {
    TinyApp tiny(0.05);
    MeshRenderer* board = nullptr;
    MeshRenderer* neighbour = nullptr;
    LoadTiny(tiny.app, [&](Scene& scene) {
        board = At(scene, "Board", Vec3(0.0f))->AddComponent<MeshRenderer>();
        board->object().AddComponent<Foroffset>();
        // This renderer gets no Foroffset, so a scroll that leaked beyond the component's own
        // material would show up here.
        neighbour = At(scene, "Other", Vec3(0.0f))->AddComponent<MeshRenderer>();
    });
    Time& time = tiny.app.engine().time();
    tiny.app.StepSeconds(2.0);
    EXPECT_NEAR(board->material().mainTextureOffset.x, time.time() * 0.075f, 1e-5f);
    // Guards the comparison above, which would also pass if the clock and the offset both stayed
    // at zero. After 2 s the offset should be near 2 * 0.075 = 0.15.
    EXPECT_GT(board->material().mainTextureOffset.x, 0.1f);
    EXPECT_EQ(board->material().mainTextureOffset.y, 0.0f);
    EXPECT_EQ(neighbour->material().mainTextureOffset, Vec2(0.0f));
    // Taken by value, so the later comparison is with the offset as it stood before time was
    // stopped.
    const Vec2 held = board->material().mainTextureOffset;
    time.SetTimeScale(0.0f);
    tiny.app.StepSeconds(1.0);
    EXPECT_EQ(board->material().mainTextureOffset, held);
}

TEST(Dressing, CrowdFramesAlternateEveryHalfSecondFromAFirstShowAtPointThree) {
    TinyApp tiny(0.01);
    SceneObject* one = nullptr;
    SceneObject* two = nullptr;
    LoadTiny(tiny.app, [&](Scene& scene) {
        one = At(scene, "Frame1", Vec3(0.0f));
        two = At(scene, "Frame2", Vec3(0.0f));
        // Frame1 starts hidden so that its first showing at 0.3 s is a visible change: still off
        // at 0.25, on at 0.35.
        one->SetActive(false);
        auto* crowd = At(scene, "Crowd", Vec3(0.0f))->AddComponent<CrowdController>();
        crowd->obj1 = one;
        crowd->obj2 = two;
    });
    struct Moment {
        double at;
        bool oneShown;
    };
    // Both frames as the scene left them until 0.3 s, then obj1, obj2, obj1.
    double now = 0.0;
    // The samples sit 0.05 s either side of the switches at 0.3, 0.8 and 1.3 s, so a switch that
    // comes early or late by more than that fails. The 0.01 s frame is fine enough to resolve
    // them.
    for (Moment m : {Moment{0.25, false}, Moment{0.35, true}, Moment{0.75, true}, Moment{0.85, false},
                     Moment{1.25, false}, Moment{1.35, true}}) {
        // StepSeconds takes a duration, not a moment, hence the difference: going from 0.25 to
        // 0.35 steps 0.1 s.
        tiny.app.StepSeconds(m.at - now);
        now = m.at;
        EXPECT_EQ(one->activeSelf(), m.oneShown) << m.at;
        // Only from the first switch on must the two frames be opposites; before it obj2 is left
        // unchecked.
        if (m.at > 0.3) {
            EXPECT_EQ(two->activeSelf(), !m.oneShown) << m.at;
        }
    }
    // Stopped time halts the flicker.
    tiny.app.engine().time().SetTimeScale(0.0f);
    tiny.app.StepSeconds(2.0);
    EXPECT_TRUE(one->activeSelf());
}

struct KitCase {
    const char* name;
    int pick;
    const char* expected;
};

// GoogleTest finds this by argument lookup and prints the case's name in failures instead of its
// raw bytes.
void PrintTo(const KitCase& c, std::ostream* os) { *os << c.name; }

class ChangeUniformKits : public ::testing::TestWithParam<KitCase> {};

TEST_P(ChangeUniformKits, DressesEveryWhitePlayerAlikeAndNoOneElse) {
    const KitCase& c = GetParam();
    TinyApp tiny;
    std::vector<SkinnedMeshRenderer*> white, others;
    ChangeUniform* kits = nullptr;
    LoadTiny(tiny.app, [&](Scene& scene) {
        // Two parents begin with "White" and two do not. The lower-case "white" is there to show
        // that the match is case-sensitive.
        for (const char* parent : {"WhiteTeam", "WhiteKeeper", "white", "Umpires"}) {
            SceneObject* side = At(scene, parent, Vec3(0.0f));
            // Each renderer sits on a child called "Body", so the side can be told only from the
            // parent's name.
            auto* r = scene.CreateObject("Body", side)->AddComponent<SkinnedMeshRenderer>();
            (std::string(parent).find("White") == 0 ? white : others).push_back(r);
        }
        kits = At(scene, "Kits", Vec3(0.0f))->AddComponent<ChangeUniform>();
        kits->uniform = "KitRed";
        kits->uniform2 = "KitGreen";
        kits->uniform3 = "KitBlue";
        kits->pick = c.pick;
    });
    tiny.app.Step();
    // All four renderers are collected, the undressed ones too; the choice by name shows only in
    // the textures.
    EXPECT_EQ(kits->allPlayers.size(), 4u);
    for (auto* r : white) EXPECT_EQ(r->material().GetTexture("_MainTex"), c.expected);
    for (auto* r : others) EXPECT_EQ(r->material().GetTexture("_MainTex"), "");
}

// Picks 0, 1 and 2 stand for uniform, uniform2 and uniform3 in that order. The lambda ends each
// test's name with First, Second or Third instead of an index.
INSTANTIATE_TEST_SUITE_P(Picks, ChangeUniformKits,
                         ::testing::Values(KitCase{"First", 0, "KitRed"}, KitCase{"Second", 1, "KitGreen"},
                                           KitCase{"Third", 2, "KitBlue"}),
                         [](const auto& info) { return std::string(info.param.name); });

// With pick left at its default the kit can't be predicted, so the first player's kit is checked
// against the three names and then serves as the reference for the rest. Kits drawn separately for
// each player could differ and fail the loop.
TEST(Dressing, ChangeUniformDrawsOneOfTheThreeKitsWhenNoneIsChosen) {
    TinyApp tiny;
    std::vector<SkinnedMeshRenderer*> white;
    LoadTiny(tiny.app, [&](Scene& scene) {
        for (int i = 0; i < 3; ++i)
            white.push_back(scene.CreateObject("Body", At(scene, "WhiteSide", Vec3(0.0f)))
                                ->AddComponent<SkinnedMeshRenderer>());
        auto* kits = At(scene, "Kits", Vec3(0.0f))->AddComponent<ChangeUniform>();
        kits->uniform = "A";
        kits->uniform2 = "B";
        kits->uniform3 = "C";
    });
    tiny.app.Step();
    const std::string kit = white[0]->material().GetTexture("_MainTex");
    EXPECT_TRUE(kit == "A" || kit == "B" || kit == "C");
    for (auto* r : white) EXPECT_EQ(r->material().GetTexture("_MainTex"), kit);
}

TEST(Dressing, PathFollowerWalksItsPointsCuttingCornersByAUnitAndStops) {
    TinyApp tiny(0.02);
    PathFollower* walker = nullptr;
    std::vector<SceneObject*> points;
    LoadTiny(tiny.app, [&](Scene& scene) {
        for (Vec3 p : {Vec3(10, 0, 0), Vec3(10, 0, 10), Vec3(0, 0, 10)})
            points.push_back(At(scene, "Way", p));
        walker = At(scene, "Walker", Vec3(0.0f))->AddComponent<PathFollower>();
        walker->wayPoints = points;
    });
    SceneObject& w = walker->object();
    // Straight toward the first point at 5 units per second.
    tiny.app.StepSeconds(1.0);
    // One second at 5 units per second is half of the 10 units to the first point.
    EXPECT_NEAR(w.position().x, 5.0f, 1e-3f);
    EXPECT_EQ(w.position().z, 0.0f);
    // It turns for the second point before reaching the first: the corner is cut, by under a unit.
    float nearestToCorner = 1e9f;
    // 150 frames of 0.02 s add 3 s, or 15 units of walking, which carries the walker well past the
    // first corner.
    for (int i = 0; i < 150; ++i) {
        tiny.app.Step();
        nearestToCorner = std::min(nearestToCorner, glm::distance(w.position(), points[0]->position()));
    }
    // A step is 5 * 0.02 = 0.1 units, so the first position inside the one-unit radius is 0.9 to
    // 1.0 from the corner. The slanted walk to the second point then passes slightly closer, about
    // 0.896 from a turn at 0.9, hence a bound of 0.85.
    EXPECT_GT(nearestToCorner, 0.85f);
    EXPECT_LT(nearestToCorner, 1.0f);
    // This makes 10 s in all, enough for 50 units, while the whole path is under 30; the walker
    // must have finished by now.
    tiny.app.StepSeconds(6.0);
    const Vec3 end = w.position();
    EXPECT_LT(glm::distance(end, points[2]->position()), 1.0f);
    tiny.app.StepSeconds(1.0);
    // Exact equality, because a finished walker must not creep or circle around its last point.
    EXPECT_EQ(w.position(), end);
}

TEST(Dressing, MoveBoxStartingOnOneHeadsForTwoAndShuttles) {
    TinyApp tiny(0.02);
    SceneObject *box = nullptr, *one = nullptr, *two = nullptr;
    LoadTiny(tiny.app, [&](Scene& scene) {
        one = At(scene, "One", {0, 0, 0});
        two = At(scene, "Two", {4, 0, 0});
        box = At(scene, "Box", {0, 0, 0});
        auto* m = box->AddComponent<MoveBox>();
        m->one = one;
        m->two = two;
    });
    tiny.app.Step();
    tiny.app.Step();
    // A moving frame covers 5 * 0.02 = 0.1 units, so two frames have brought only one step of
    // travel.
    EXPECT_NEAR(box->position().x, 0.1f, 1e-4f);
    // An assertion that ends the test on failure, since the position checked next means something
    // only when counted from the arrival at two.
    ASSERT_TRUE(tiny.app.RunUntil([&] { return box->position().x >= 3.999f; }, 100));
    // Arrived at two: straight back toward one at 5 units per second.
    tiny.app.Step(20);
    // 20 frames of 0.1 units take the box from 4 back to 2. The tolerance is wider than before
    // because arrival was accepted from 3.999.
    EXPECT_NEAR(box->position().x, 2.0f, 2e-3f);
    // A moved end point is chased.
    one->SetPosition({0, 0, 3});
    tiny.app.StepSeconds(2.0);
    // From (2, 0, 0) a box that follows the moved point has about 3.6 units to go, then 5 to two,
    // taking some 1.7 s. After 2 s it should be about 1.4 units from two, on its way back.
    EXPECT_LT(glm::distance(box->position(), two->position()), 4.0f);
}

TEST(Dressing, ExampleSwingsTwentyAlongXAndBackForEver) {
    TinyApp tiny(0.05);
    SceneObject* swing = nullptr;
    LoadTiny(tiny.app, [&](Scene& scene) {
        swing = At(scene, "Swing", {3, 1, 2});
        swing->AddComponent<Example>();
    });
    // Start values beyond any real position, so the first frame replaces both.
    float lo = 1e9f, hi = -1e9f;
    // 40 s at 20 frames of 0.05 s per second. The range is gathered over every frame, so an
    // overshoot in mid-swing would be caught as well.
    for (int i = 0; i < 40 * 20; ++i) {
        tiny.app.Step();
        lo = std::min(lo, swing->position().x);
        hi = std::max(hi, swing->position().x);
        EXPECT_EQ(swing->position().y, 1.0f);
    }
    EXPECT_NEAR(lo, 3.0f, 1e-3f);
    EXPECT_NEAR(hi, 23.0f, 1e-3f);
    // 40 s in: five full swings out and back, so it is back where it began.
    EXPECT_NEAR(swing->position().x, 3.0f, 1e-2f);
    // A full swing lasts 40 / 5 = 8 s, so 4 s more is one way out, to 3 + 20 = 23.
    tiny.app.StepSeconds(4.0);
    EXPECT_NEAR(swing->position().x, 23.0f, 1e-2f);
}

TEST(Dressing, TempHoldsTheStartingHeightWhateverMovesIt) {
    TinyApp tiny;
    SceneObject* held = nullptr;
    LoadTiny(tiny.app, [&](Scene& scene) {
        held = At(scene, "Held", {1, 7, 2});
        held->AddComponent<temp>();
    });
    // A frame runs before the move so that the height to hold is the 7 it started with and not the
    // -3 set below.
    tiny.app.Step();
    held->SetPosition({5, -3, 9});
    tiny.app.Step();
    // Only y is put back; x and z keep what the move gave them.
    EXPECT_EQ(held->position(), Vec3(5, 7, 9));
}

// A figure with an animated right arm and a ball, shared by the two hand tests. The app is
// declared first because the constructor loads the scene into it, and the pointers refer to
// objects of that scene.
struct ReachScene {
    TinyApp tiny{0.01};
    HumanoidFigure figure;
    IKControl* ik = nullptr;
    SceneObject* ball = nullptr;
    SceneObject* root = nullptr;

    explicit ReachScene(bool onlyWhileHeld) {
        auto c = std::make_shared<AnimatorController>();
        c->clips = {{"Idle", 1.0f, true, {}, {}}};
        c->states = {{"Idle", "Idle", 1.0f, ""}};
        LoadTiny(tiny.app, [&, c](Scene& scene) {
            root = At(scene, "Bowler", {0, 0, 0});
            figure = BuildHumanoidFigure(scene, *root);
            // The animator has to know which bones to bend for the right-hand goal. IKControl goes
            // on the same object as this Animator.
            root->AddComponent<Animator>(c)->SetIKChain(IKGoal::RightHand, figure.rightArm);
            ball = At(scene, "Ball", Vec3(0.0f));
            ik = root->AddComponent<IKControl>();
            ik->ball = ball;
            ik->onlyWhileHeld = onlyWhileHeld;
        });
    }
};

TEST(Dressing, IKControlPullsTheRightHandOntoTheBall) {
    ReachScene s(false);
    s.tiny.app.Step();
    // Read after one frame with the ball still at the origin; it serves only as the place the hand
    // must leave.
    const Vec3 rest = s.figure.rightHand->position();
    const Vec3 shoulder = s.figure.rightUpperArm->position();
    // The offsets are about 0.41 and 0.37 long, kept short so the arm can reach. Two different
    // ones show that the hand follows the ball and doesn't settle on one pose.
    for (Vec3 offset : {Vec3(0.2f, -0.1f, 0.35f), Vec3(-0.1f, 0.3f, 0.2f)}) {
        s.ball->SetPosition(shoulder + offset);
        s.tiny.app.Step();
        EXPECT_LT(glm::distance(s.figure.rightHand->position(), s.ball->position()), 1e-3f);
        // Without this, a ball that happened to lie where the hand already was would pass the
        // check above.
        EXPECT_GT(glm::distance(s.figure.rightHand->position(), rest), 0.1f);
    }
}

TEST(Dressing, IKControlHeldOnlyLetsTheHandGoWithTheBall) {
    ReachScene s(true);
    s.tiny.app.Step();
    // The ball has no parent yet, so this is the hand's pose without any pull, and the one it must
    // return to.
    const Vec3 rest = s.figure.rightHand->position();
    const Vec3 shoulder = s.figure.rightUpperArm->position();
    // A ball lying about is not reached for.
    s.ball->SetPosition(shoulder + Vec3(0.2f, -0.1f, 0.35f));
    s.tiny.app.Step();
    EXPECT_LT(glm::distance(s.figure.rightHand->position(), rest), 1e-4f);
    // Held by the figure, it is.
    s.ball->SetParent(s.root, true);
    s.tiny.app.Step();
    // Compared with the ball's present position, so the check holds wherever parenting has left
    // the ball.
    EXPECT_LT(glm::distance(s.figure.rightHand->position(), s.ball->position()), 1e-3f);
    s.ball->SetParent(nullptr, true);
    s.tiny.app.Step();
    // Once the ball is released the arm must be back at rest within a single frame, with no trace
    // of the reach.
    EXPECT_LT(glm::distance(s.figure.rightHand->position(), rest), 1e-4f);
}

TEST(Dressing, GizmoLinesJoinTheThreePointsInOrder) {
    TinyApp tiny;
    OnDrawGismoss* gizmo = nullptr;
    LoadTiny(tiny.app, [&](Scene& scene) {
        gizmo = At(scene, "Gizmo", Vec3(0.0f))->AddComponent<OnDrawGismoss>();
        // The order of this list is the order in which the points are joined.
        gizmo->transforms = {At(scene, "P0", {0, 0, 0}), At(scene, "P1", {0, 5, 5}),
                             At(scene, "P2", {0, 0, 10})};
        gizmo->color = {1, 0, 0, 1};
    });
    tiny.app.Step();
    const auto& lines = tiny.app.context().render->lines();
    // Three points give two lines, so no line closes the loop from the last to the first. The test
    // stops here on a mismatch because the checks below index the list.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].from, Vec3(0, 0, 0));
    EXPECT_EQ(lines[0].to, Vec3(0, 5, 5));
    EXPECT_EQ(lines[1].from, Vec3(0, 5, 5));
    EXPECT_EQ(lines[1].to, Vec3(0, 0, 10));
    // The extra parentheses keep the macro from splitting the braced colour at its commas.
    EXPECT_EQ(lines[1].color, (Color{1, 0, 0, 1}));
}

}  // namespace
