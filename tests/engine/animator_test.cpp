// The animator: events, parameters and transitions, speed, enabled flag, root motion, IK.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/animation/clip_sampling.h"
#include "engine/backends/headless/headless_app.h"
#include "platform/animation.h"
#include "platform/figure.h"
#include "platform/scene.h"
#include "test_support.h"

using namespace engine;

namespace {

// Records the animation events it receives, with the playback position at the call.
class EventProbe : public Behaviour {
public:
    // The clips in BaseController name their events "Begin" and "Strike"; these strings must match
    // those names for the calls to arrive.
    EventProbe() {
        Declare("Begin", &EventProbe::Begin);
        Declare("Strike", &EventProbe::Strike);
    }
    void Begin() { begins.push_back(Now()); }
    void Strike() { strikes.push_back(Now()); }
    std::vector<float> begins, strikes;

private:
    // The probe looks up the animator on its own object, so both components have to sit on the
    // same figure.
    float Now() const { return object().GetComponent<Animator>()->normalizedTime(); }
};

// Holds the right hand on a goal from the animator's IK pass.
class Reacher : public Behaviour {
public:
    // Goal and weight are handed over on each pass, so a test can change the fields between steps
    // and see the effect on the next one. The count lets a test prove that the pass ran at all.
    void OnAnimatorIK(int /*layer*/) override {
        auto* animator = object().GetComponent<Animator>();
        animator->SetIKPosition(IKGoal::RightHand, goal);
        animator->SetIKPositionWeight(IKGoal::RightHand, weight);
        ++passes;
    }
    Vec3 goal{0.0f};
    float weight = 0.0f;
    int passes = 0;
};

// An empty joint name makes the track drive root motion, as the root tests below do. Leaving out
// euler gives a track with position keys alone.
JointTrack Moves(std::string joint, std::vector<Keyframe> position, std::vector<Keyframe> euler = {}) {
    return {std::move(joint), std::move(position), std::move(euler)};
}

// Idle holds the arm at x = 0; Swing moves it from x = 0 to x = 1 over its one second, so the
// arm's x reads back the playback position.
AnimatorController BaseController() {
    // Tests alter this controller by index: clips[1] and states[1] are Swing, transitions[0] is
    // Idle to Swing on Hit, and transitions[4] is the one on Down. Adding entries in front of
    // these would silently change what those tests check.
    AnimatorController c;
    c.parameters = {{"Hit", ParameterType::Trigger, 0.0f},
                    {"Init", ParameterType::Trigger, 0.0f},
                    {"Speed", ParameterType::Float, 1.0f},
                    {"Won", ParameterType::Bool, 0.0f},
                    {"Down", ParameterType::Bool, 0.0f}};
    c.clips = {{"Idle", 1.0f, true, {Moves("Arm", {{0.0f, Vec3(0.0f)}})}, {}},
               {"Swing",
                1.0f,
                false,
                {Moves("Arm", {{0.0f, Vec3(0.0f)}, {1.0f, Vec3(1.0f, 0.0f, 0.0f)}})},
                {{0.0f, "Begin"}, {0.5f, "Strike"}}},
               {"Still", 1.0f, true, {}, {}}};
    // Swing's rate is also multiplied by the Speed parameter, which starts at 1. Celebrate and
    // Fallen share a clip without tracks or events, so entering them adds nothing to the probe's
    // lists.
    c.states = {{"Idle", "Idle", 1.0f, ""},
                {"Swing", "Swing", 1.0f, "Speed"},
                {"Celebrate", "Still", 1.0f, ""},
                {"Fallen", "Still", 1.0f, ""}};
    // An empty source state means the transition can be taken from any state. The flag after the
    // conditions says whether the exit time that follows it counts, and the last number is the
    // length of the fade. From Swing, Celebrate is open from 0.5 if Won is set; otherwise the clip
    // runs to 1.0 and goes to Idle.
    c.transitions = {{"Idle", "Swing", {{"Hit", ConditionMode::Trigger, 0.0f}}, false, 0.0f, 0.0f},
                     {"", "Idle", {{"Init", ConditionMode::Trigger, 0.0f}}, false, 0.0f, 0.0f},
                     {"Swing", "Celebrate", {{"Won", ConditionMode::If, 0.0f}}, true, 0.5f, 0.0f},
                     {"Swing", "Idle", {}, true, 1.0f, 0.0f},
                     {"", "Fallen", {{"Down", ConditionMode::If, 0.0f}}, false, 0.0f, 0.0f}};
    c.defaultState = "Idle";
    return c;
}

class AnimatorTest : public ::testing::Test {
protected:
    // A figure "Figure" with a joint "Arm", an animator with `controller` and an event probe.
    void Load(AnimatorController controller, double frameTime = 0.01) {
        EngineConfig config{dir.path(), 1, false};
        // Frames longer than the engine otherwise allows are played whole: some cases need them.
        config.maxDeltaTime = std::max(config.maxDeltaTime, frameTime);
        app = std::make_unique<HeadlessApp>(config, frameTime);
        // Each Load builds a new app and scene, so a test may call it in a loop and start clean.
        // The pointers below are filled in when the scene is built, and those from an earlier Load
        // are dead after the next one.
        auto shared = std::make_shared<const AnimatorController>(std::move(controller));
        app->RegisterScene("Figure", [this, shared](Scene& s) {
            figure = s.CreateObject("Figure");
            arm = s.CreateObject("Arm", figure);
            animator = figure->AddComponent<Animator>(shared);
            probe = figure->AddComponent<EventProbe>();
        });
        app->LoadScene("Figure");
    }
    void Seconds(double seconds) { app->StepSeconds(seconds); }

    testing_support::TempDir dir;
    std::unique_ptr<HeadlessApp> app;
    SceneObject* figure = nullptr;
    SceneObject* arm = nullptr;
    Animator* animator = nullptr;
    EventProbe* probe = nullptr;
};

TEST_F(AnimatorTest, EventFiresOncePerPlayInTheFrameThatPassesIt) {
    // 0.25 ends a frame right on the event; 2.5 passes the whole clip in one frame.
    for (double frame : {0.01, 0.1, 0.25, 0.45, 0.6, 2.5}) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        AnimatorController c = BaseController();
        c.defaultState = "Swing";
        Load(c, frame);
        // Fired in the frame that reached 0.5, not before and not later.
        ASSERT_TRUE(app->RunUntil([this] { return !probe->strikes.empty(); }, 1000));
        ASSERT_EQ(probe->strikes.size(), 1u);
        EXPECT_GE(probe->strikes[0], 0.5f);
        // One frame before the call, playback must still have been short of the event. Frames of
        // 0.45 go 0.45, 0.9, so the event fires at 0.9, and 0.9 - 0.45 = 0.45 is below 0.5. The
        // small margin absorbs float rounding.
        EXPECT_LT(probe->strikes[0] - frame, 0.5f + 1e-5f);
        Seconds(3.0);
        EXPECT_EQ(probe->strikes.size(), 1u);
        EXPECT_EQ(probe->begins.size(), 1u);

        // The first pass has ended and the animator is back in Idle. Play enters Swing afresh, so
        // both events are due once more, including the one at time 0, which has to fire on entry.
        animator->Play("Swing");
        Seconds(3.0);
        EXPECT_EQ(probe->strikes.size(), 2u);
        EXPECT_EQ(probe->begins.size(), 2u);
    }
}

TEST_F(AnimatorTest, LoopingEventFiresOncePerLoopEvenWithLongFrames) {
    // About 2.7 seconds each: frames that end right on an event, and frames longer than a loop.
    struct Case {
        double frame;
        int frames;
    };
    // In 2.7 seconds the one-second loop passes 0.5, 1.5 and 2.5, and starts at 0, 1 and 2, which
    // gives three of each. With frames of 1.35 the second frame runs from 1.35 to 2.7 and must
    // deliver two strikes by itself.
    for (const Case& k : {Case{0.01, 270}, Case{0.25, 11}, Case{0.3, 9}, Case{1.35, 2}}) {
        SCOPED_TRACE("frame " + std::to_string(k.frame));
        AnimatorController c = BaseController();
        c.clips[1].loop = true;
        c.defaultState = "Swing";
        // Without this, the exit transition at 1.0 would leave for Idle after the first loop.
        c.transitions.clear();
        Load(c, k.frame);
        // Three passes of the middle, and the start at entry plus two wraps.
        app->Step(k.frames);
        EXPECT_EQ(probe->strikes.size(), 3u);
        EXPECT_EQ(probe->begins.size(), 3u);
    }
}

// Init pulls the animator out of Swing at about 0.3, short of the strike at 0.5. Begin has already
// fired on entry, so its count stays at one, and two more seconds give a stray strike time to show
// up.
TEST_F(AnimatorTest, EventOfAStateLeftBeforeItsTimeNeverFires) {
    Load(BaseController());
    animator->SetTrigger("Hit");
    Seconds(0.3);
    ASSERT_EQ(animator->currentState(), "Swing");
    animator->SetTrigger("Init");
    Seconds(2.0);
    EXPECT_EQ(animator->currentState(), "Idle");
    EXPECT_TRUE(probe->strikes.empty());
    EXPECT_EQ(probe->begins.size(), 1u);
}

TEST_F(AnimatorTest, TriggerTakesItsTransitionAndIsConsumed) {
    Load(BaseController());
    Seconds(0.2);
    EXPECT_EQ(animator->currentState(), "Idle");
    animator->SetTrigger("Hit");
    // The frame that takes the transition also plays the new state, so Swing stands at one frame,
    // 0.01, and not at 0.
    app->Step();
    EXPECT_EQ(animator->currentState(), "Swing");
    EXPECT_NEAR(animator->normalizedTime(), 0.01f, 1e-5f);

    // Swing plays out and returns to Idle; the consumed trigger does not swing again.
    Seconds(1.2);
    EXPECT_EQ(animator->currentState(), "Idle");
    EXPECT_EQ(probe->strikes.size(), 1u);
}

TEST_F(AnimatorTest, TriggerWaitsForAStateThatCanUseIt) {
    Load(BaseController());
    animator->Play("Swing");
    Seconds(0.2);
    // No transition out of Swing uses Hit, so it waits, and swings again once back in Idle.
    animator->SetTrigger("Hit");
    Seconds(0.5);
    EXPECT_EQ(animator->currentState(), "Swing");
    EXPECT_NEAR(animator->normalizedTime(), 0.7f, 1e-4f);
    // Playback goes from 0.7 through the end at 1.0 into Idle, where the waiting Hit starts Swing
    // again. About 0.1 second remains for the second swing; the bound of 0.2 tells it from the
    // first one, while leaving room for the frames spent changing state.
    Seconds(0.4);
    EXPECT_EQ(animator->currentState(), "Swing");
    EXPECT_LT(animator->normalizedTime(), 0.2f);
    // Long enough for the second swing to finish. Ending in Idle shows that the trigger was used
    // up by that one transition.
    Seconds(1.2);
    EXPECT_EQ(animator->currentState(), "Idle");
}

TEST_F(AnimatorTest, ResetTriggerCancelsIt) {
    Load(BaseController());
    animator->SetTrigger("Hit");
    // Both calls come before any step, so the animator gets no frame in which Hit is set.
    animator->ResetTrigger("Hit");
    Seconds(0.5);
    EXPECT_EQ(animator->currentState(), "Idle");
}

TEST_F(AnimatorTest, AnyStateTransitionIntoThePlayingStateRestartsOnlyOnATrigger) {
    Load(BaseController());
    Seconds(0.5);
    // Idle is already playing, at about 0.5. The trigger must enter it again from the start, so
    // after one step the position is 0.01.
    animator->SetTrigger("Init");
    app->Step();
    EXPECT_EQ(animator->currentState(), "Idle");
    EXPECT_NEAR(animator->normalizedTime(), 0.01f, 1e-5f);
    Seconds(0.3);
    EXPECT_NEAR(animator->normalizedTime(), 0.31f, 1e-4f);

    // A condition that keeps holding enters once and then lets the state play.
    animator->SetBool("Down", true);
    Seconds(0.5);
    EXPECT_EQ(animator->currentState(), "Fallen");
    // Half a second after the bool is set, the state stands at half its one-second clip. Entering
    // again on each frame while Down holds would keep the position near 0.01.
    EXPECT_NEAR(animator->normalizedTime(), 0.5f, 1e-4f);
}

TEST_F(AnimatorTest, ExitTimeTransitionWaitsForItsTimeAndItsConditions) {
    struct Case {
        bool won;
        double before, after;
        const char* then;
    };
    // Without Won, Swing must pass the 0.5 exit and still be playing at 0.9, then go to Idle at
    // its end. With Won set from the start, the condition alone is not enough: at 0.45 Swing still
    // plays, and by 0.55 Celebrate has taken over.
    for (const Case& k : {Case{false, 0.9, 1.05, "Idle"}, Case{true, 0.45, 0.55, "Celebrate"}}) {
        SCOPED_TRACE(k.then);
        Load(BaseController());
        animator->SetBool("Won", k.won);
        animator->Play("Swing");
        Seconds(k.before);
        EXPECT_EQ(animator->currentState(), "Swing");
        // Both times count from Play, so only the difference is left to run.
        Seconds(k.after - k.before);
        EXPECT_EQ(animator->currentState(), k.then);
    }
}

TEST_F(AnimatorTest, PlaybackRateIsStateSpeedTimesParameterTimesAnimatorSpeed) {
    struct Case {
        float stateSpeed, parameter, animatorSpeed;
    };
    for (const Case& k :
         {Case{1, 1, 1}, Case{1, 2, 1}, Case{2, 0.5f, 1}, Case{1.5f, 2, 0.5f}, Case{1, 0, 1}}) {
        SCOPED_TRACE(std::to_string(k.stateSpeed) + " x " + std::to_string(k.parameter) + " x " +
                     std::to_string(k.animatorSpeed));
        AnimatorController c = BaseController();
        c.states[1].speed = k.stateSpeed;
        // Two seconds long, so the rate is half the product.
        c.clips[1].length = 2.0f;
        // The arm moves one unit per second of clip time, so its x gives the clip time in seconds
        // while normalizedTime gives half of that.
        c.clips[1].tracks = {Moves("Arm", {{0.0f, Vec3(0.0f)}, {2.0f, Vec3(2.0f, 0.0f, 0.0f)}})};
        c.transitions.clear();
        c.defaultState = "Swing";
        Load(c);
        animator->SetFloat("Speed", k.parameter);
        animator->SetSpeed(k.animatorSpeed);
        EXPECT_EQ(animator->GetFloat("Speed"), k.parameter);
        Seconds(0.5);
        // For 1.5 x 2 x 0.5 the rate is 1.5, so half a second plays 0.75 seconds of clip:
        // normalized time 0.375 and arm x 0.75. A parameter of 0 holds the clip at its start.
        float expected = 0.5f * k.stateSpeed * k.parameter * k.animatorSpeed / 2.0f;
        EXPECT_NEAR(animator->normalizedTime(), expected, 1e-4f);
        EXPECT_NEAR(arm->localPosition().x, expected * 2.0f, 1e-4f);
    }
}

TEST(ClipSampling, AnyTimeReadsWithinTheKeys) {
    const float inf = std::numeric_limits<float>::infinity();
    // The two halves have different slopes, so a read from the wrong pair of keys gives a wrong
    // value. At 0.75 the result lies halfway between 1 and 4, which is 2.5.
    const std::vector<Keyframe> keys{
        {0.0f, Vec3(0.0f)}, {0.5f, Vec3(1.0f, 0.0f, 0.0f)}, {1.0f, Vec3(4.0f, 0.0f, 0.0f)}};
    JointTrack root = Moves("", keys, {{0.0f, Vec3(0.0f)}, {1.0f, Vec3(0.0f, 90.0f, 0.0f)}});
    const AnimationClip once{"Once", 2.0f, false, {root}, {}};
    const AnimationClip looping{"Loop", 2.0f, true, {root}, {}};
    auto finite = [](Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
    // NaN, infinite, huge, negative and ordinary times, from a fault upstream or a long run.
    for (float t : {std::nanf(""), inf, -inf, 1e30f, -1e30f, 1e9f, -3.5f, 0.25f, 0.75f, 7.0f}) {
        SCOPED_TRACE("time " + std::to_string(t));
        Vec3 v = SampleKeys(keys, t);
        // The limits are the smallest and largest key values. A NaN fails both comparisons, so
        // this check catches it too.
        EXPECT_TRUE(v.x >= 0.0f && v.x <= 4.0f) << v.x;
        for (const AnimationClip* clip : {&once, &looping}) {
            // The looping clip has to wrap the time and the other one to clamp it, yet both must
            // end up between 0 and the clip's length.
            float seconds = ClipSeconds(*clip, t);
            EXPECT_TRUE(seconds >= 0.0f && seconds <= clip->length) << clip->name << " " << seconds;
            for (RootMotionDelta d :
                 {RootMotionBetween(*clip, root, 0.1, t), RootMotionBetween(*clip, root, t, 0.1)}) {
                EXPECT_TRUE(finite(d.position)) << clip->name;
                EXPECT_TRUE(std::isfinite(d.rotation.w) &&
                            finite(Vec3(d.rotation.x, d.rotation.y, d.rotation.z)))
                    << clip->name;
            }
        }
    }
    // Beyond either end the nearest key's value is returned exactly, with no extrapolation.
    EXPECT_EQ(SampleKeys(keys, inf).x, 4.0f);
    EXPECT_EQ(SampleKeys(keys, -inf).x, 0.0f);
    EXPECT_EQ(SampleKeys(keys, 0.75f).x, 2.5f);
}

TEST(ClipSampling, CursorReadsTheSameBitsAsTheSearch) {
    const float nan = std::nanf("");
    const float inf = std::numeric_limits<float>::infinity();
    // The x and z values are mostly fractions that a float cannot hold exactly, so a blend worked
    // out in another way is likely to differ in its last bits.
    auto keysAt = [](std::vector<float> times) {
        std::vector<Keyframe> keys;
        for (size_t i = 0; i < times.size(); ++i)
            keys.push_back({times[i], Vec3(0.1f * static_cast<float>(i * i), -3.0f, 7.0f / static_cast<float>(i + 1))});
        return keys;
    };
    struct Case {
        const char* name;
        std::vector<Keyframe> keys;
    };
    const Case cases[] = {
        {"none", {}},
        {"one", keysAt({0.5f})},
        {"in order", keysAt({0.0f, 0.3f, 0.7f, 1.1f, 2.0f})},
        // A key at -0 and one at +0 hold the end's own value, not a blend through zero.
        {"signed zeros", {{-0.0f, Vec3(-0.0f)}, {0.0f, Vec3(0.0f)}, {1.0f, Vec3(2.0f)}}},
        {"repeated times", keysAt({0.0f, 0.5f, 0.5f, 0.5f, 1.0f})},
        {"out of order", keysAt({0.0f, 0.8f, 0.2f, 1.0f})},
        {"a time not a number", keysAt({0.0f, nan, 1.0f})},
    };
    // Forward in small steps, a wrap, jumps both ways, the ends, keys' own times and bad times.
    std::vector<float> times;
    // Runs from -0.05 to about 2.04 in steps of 1/23, which starts before the first key and ends
    // after the last one at 2.0.
    for (int i = 0; i <= 48; ++i) times.push_back(static_cast<float>(i) / 23.0f - 0.05f);
    for (float t : {0.0f, -0.0f, 0.3f, 1.7f, 0.5f, 0.2f, 0.8f, 1.1f, 0.0f, 2.0f, nan, inf, -inf, 0.31f, 0.29f})
        times.push_back(t);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One cursor serves the whole list of times, so each read starts from whatever place the
        // one before it left, including after a NaN or an infinite time.
        KeyCursor cursor = CursorFor(c.keys);
        for (float t : times) {
            Vec3 searched = SampleKeys(c.keys, t);
            Vec3 followed = SampleKeys(c.keys, t, cursor);
            // Bytes are compared because == would treat -0 and +0 as equal and a NaN as different
            // from itself.
            EXPECT_EQ(std::memcmp(&searched, &followed, sizeof searched), 0) << "time " << t;
        }
    }
}

TEST_F(AnimatorTest, DisabledOrInactiveAnimatorHoldsItsPoseAndKeepsParameters) {
    for (bool viaObject : {false, true}) {
        SCOPED_TRACE(viaObject ? "object inactive" : "animator disabled");
        Load(BaseController());
        animator->SetTrigger("Hit");
        Seconds(0.3);
        ASSERT_EQ(animator->currentState(), "Swing");
        const Vec3 pose = arm->localPosition();
        const float t = animator->normalizedTime();
        ASSERT_GT(pose.x, 0.25f);

        if (viaObject)
            figure->SetActive(false);
        else
            animator->SetEnabled(false);
        // Set while the animator is off, the trigger must be neither acted on nor lost: the first
        // step after it is switched back on goes to Idle because of it.
        animator->SetTrigger("Init");
        // A running animator would pass the strike at 0.5 within this second. An empty strike list
        // and an exactly equal pose and time show that nothing advanced.
        Seconds(1.0);
        EXPECT_EQ(arm->localPosition(), pose);
        EXPECT_EQ(animator->normalizedTime(), t);
        EXPECT_EQ(animator->currentState(), "Swing");
        EXPECT_TRUE(probe->strikes.empty());

        if (viaObject)
            figure->SetActive(true);
        else
            animator->SetEnabled(true);
        app->Step();
        EXPECT_EQ(animator->currentState(), "Idle");
        EXPECT_EQ(arm->localPosition().x, 0.0f);
    }
}

TEST_F(AnimatorTest, RootMotionMovesTheObjectAlongItsFacingOnlyWhenApplied) {
    struct Case {
        const char* name;
        bool apply, loop;
        double seconds;
        float along;
    };
    // The root track below moves two units per pass. Half a pass gives 1; a clip that does not
    // loop stops at 2 however long it runs; two and a half loops give 5, so the jump back at each
    // wrap must not be counted as movement.
    for (const Case& k :
         {Case{"off", false, true, 2.5, 0.0f}, Case{"part", true, false, 0.5, 1.0f},
          Case{"held at end", true, false, 2.0, 2.0f}, Case{"loops add up", true, true, 2.5, 5.0f}}) {
        SCOPED_TRACE(k.name);
        AnimatorController c = BaseController();
        c.clips[1].loop = k.loop;
        c.clips[1].tracks.push_back(Moves("", {{0.0f, Vec3(0.0f)}, {1.0f, Vec3(0.0f, 0.0f, 2.0f)}}));
        c.transitions.clear();
        c.defaultState = "Swing";
        Load(c);
        // Starting away from the origin exposes a clip position written as the object's position
        // instead of being added to it.
        const Vec3 start(3.0f, 0.0f, -1.0f);
        figure->SetPosition(start);
        // Turned a quarter right, so its forward is world +X.
        figure->SetEulerAngles(Vec3(0.0f, 90.0f, 0.0f));
        animator->SetApplyRootMotion(k.apply);
        Seconds(k.seconds);
        Vec3 moved = figure->position() - start;
        EXPECT_NEAR(moved.x, k.along, 1e-3f);
        EXPECT_NEAR(moved.y, 0.0f, 1e-4f);
        EXPECT_NEAR(moved.z, 0.0f, 1e-3f);
        // The rest of the figure is posed either way.
        EXPECT_GT(arm->localPosition().x, 0.0f);
    }
}

// The clip moves forward while turning, and its path is laid out in the frame the figure started
// with. Adding each step's clip movement along the figure's current facing would bend the path and
// miss the end point. Starting at 180 degrees, forward is -Z, so the figure ends at z = -1, facing
// 180 + 90 = 270.
TEST_F(AnimatorTest, RootRotationTurnsTheObjectAndTheClipPathTurnsWithIt) {
    AnimatorController c = BaseController();
    c.clips[1].tracks = {Moves("", {{0.0f, Vec3(0.0f)}, {1.0f, Vec3(0.0f, 0.0f, 1.0f)}},
                               {{0.0f, Vec3(0.0f)}, {1.0f, Vec3(0.0f, 90.0f, 0.0f)}})};
    c.transitions.clear();
    c.defaultState = "Swing";
    Load(c);
    figure->SetEulerAngles(Vec3(0.0f, 180.0f, 0.0f));
    animator->SetApplyRootMotion(true);
    // Half a second longer than the clip, so the end point must also hold once it is reached.
    Seconds(1.5);
    // The clip's end point, one unit ahead of where the figure began, facing a quarter turn on.
    EXPECT_NEAR(figure->position().x, 0.0f, 1e-3f);
    EXPECT_NEAR(figure->position().z, -1.0f, 1e-3f);
    EXPECT_NEAR(AngleBetween(figure->rotation(), EulerToQuat(Vec3(0.0f, 270.0f, 0.0f))), 0.0f, 0.05f);
}

TEST_F(AnimatorTest, CrossFadeBlendsTheOldPoseIntoTheNew) {
    AnimatorController c = BaseController();
    // Idle holds x at 0 and Swing now holds it at 1, so during the fade the arm's x is the weight
    // of the new pose: 0.25 of 0.5 seconds gives 0.5. Once the fade is over, the old pose must
    // have no share left, hence the exact comparison with 1.
    c.clips[1].tracks = {Moves("Arm", {{0.0f, Vec3(1.0f, 0.0f, 0.0f)}})};
    c.transitions[0].duration = 0.5f;
    Load(c);
    animator->SetTrigger("Hit");
    Seconds(0.25);
    EXPECT_EQ(animator->currentState(), "Swing");
    EXPECT_NEAR(arm->localPosition().x, 0.5f, 1e-4f);
    Seconds(0.3);
    EXPECT_EQ(arm->localPosition().x, 1.0f);
}

// A figure from the figure builder with its right arm as the IK chain, holding its hand on a goal.
class AnimatorIKTest : public ::testing::Test {
protected:
    // With animatedElbow the clip writes the forearm and upper arm on each frame; without it no
    // track touches them. The two cases differ in what could undo the previous frame's IK result.
    void Load(bool animatedElbow) {
        auto c = std::make_shared<AnimatorController>();
        c->clips = {{"Guard", 1.0f, true, {}, {}}};
        if (animatedElbow)
            c->clips[0].tracks = {
                Moves(HumanoidFigure::kRightForearm, {}, {{0.0f, Vec3(-70.0f, 0.0f, 0.0f)}}),
                Moves(HumanoidFigure::kRightUpperArm, {}, {{0.0f, Vec3(-20.0f, 0.0f, 10.0f)}})};
        c->states = {{"Guard", "Guard", 1.0f, ""}};
        app.RegisterScene("Batter", [this, c](Scene& s) {
            SceneObject* root = s.CreateObject("Batter");
            // Away from the origin, mixing up local and world positions shows in the distances
            // measured below.
            root->SetPosition(Vec3(1.0f, 0.0f, 2.0f));
            figure = BuildHumanoidFigure(s, *root);
            animator = root->AddComponent<Animator>(c);
            // The chain comes from the built figure, so the figure has to be built before this
            // call.
            animator->SetIKChain(IKGoal::RightHand, figure.rightArm);
            reacher = root->AddComponent<Reacher>();
        });
        app.LoadScene("Batter");
    }
    Vec3 Hand() const { return figure.rightHand->position(); }
    Vec3 Shoulder() const { return figure.rightUpperArm->position(); }

    // Members are built in this order and destroyed in reverse: the app takes its path from dir,
    // and is gone before the directory is.
    testing_support::TempDir dir;
    HeadlessApp app{testing_support::QuietConfig(dir.path(), 1), 0.01};
    HumanoidFigure figure;
    Animator* animator = nullptr;
    Reacher* reacher = nullptr;
};

TEST_F(AnimatorIKTest, WeightOneReachesTheGoalAndWeightZeroLeavesThePose) {
    for (bool animatedElbow : {false, true}) {
        SCOPED_TRACE(animatedElbow ? "animated arm" : "arm at rest");
        Load(animatedElbow);
        app.Step();
        // Taken while the weight is still 0, so this is the pose without IK that the last check
        // must find again.
        const Vec3 pose = Hand();
        if (!animatedElbow) {
            // The rest pose: arm hanging straight from the shoulder.
            EXPECT_NEAR(glm::distance(pose, Shoulder() + Vec3(0.0f, -0.55f, 0.0f)), 0.0f, 1e-5f);
        }
        EXPECT_GT(reacher->passes, 0);

        const Vec3 shoulder = Shoulder();
        // The offsets are about 0.41, 0.37 and 0.50 long, all within the arm's reach of 0.55, so
        // the hand can get to each goal.
        for (Vec3 offset : {Vec3(0.2f, -0.1f, 0.35f), Vec3(-0.1f, 0.3f, 0.2f), Vec3(0.0f, -0.5f, 0.05f)}) {
            reacher->goal = shoulder + offset;
            reacher->weight = 1.0f;
            app.Step(3);
            EXPECT_NEAR(glm::distance(Hand(), reacher->goal), 0.0f, 1e-3f);
        }

        reacher->weight = 0.5f;
        app.Step(3);
        float half = glm::distance(Hand(), reacher->goal);
        // At half weight the hand must have left the goal and yet be closer to it than the
        // unsolved pose is. The goal is the last one from the loop above.
        EXPECT_GT(half, 1e-3f);
        EXPECT_LT(half, glm::distance(pose, reacher->goal));

        // Whether a clip rewrites the arm each frame or not, the solves leave nothing behind.
        reacher->weight = 0.0f;
        app.Step(3);
        EXPECT_NEAR(glm::distance(Hand(), pose), 0.0f, 1e-4f);
    }
}

TEST_F(AnimatorIKTest, GoalsOutOfReachOrOnTheShoulderStayFinite) {
    Load(false);
    app.Step();
    const Vec3 shoulder = Shoulder();
    // Five units away, against an arm of 0.55.
    const Vec3 far = shoulder + Vec3(3.0f, 4.0f, 0.0f);
    reacher->goal = far;
    reacher->weight = 1.0f;
    app.Step();
    // Stretched toward the goal as far as the arm goes.
    Vec3 reach = Hand() - shoulder;
    EXPECT_NEAR(glm::length(reach), 0.55f, 1e-3f);
    // The dot product of two unit vectors is 1 when they point the same way, so this checks the
    // direction and the line above checks the length.
    EXPECT_NEAR(glm::dot(glm::normalize(reach), glm::normalize(far - shoulder)), 1.0f, 1e-4f);

    // At or almost at the shoulder, the direction to the goal is a vector of nearly zero length,
    // and normalizing it could divide zero by zero. The result need not reach the goal here, but
    // it must not turn into NaN.
    for (Vec3 goal : {shoulder, shoulder + Vec3(0.0f, 1e-7f, 0.0f), shoulder + Vec3(0.0f, -0.03f, 0.0f)}) {
        reacher->goal = goal;
        app.Step();
        for (SceneObject* joint : {figure.rightForearm, figure.rightHand}) {
            Vec3 p = joint->position();
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        }
    }
}

TEST(AnimatorFigure, PathsNameTheBuiltJointsAndTheFigureScalesWithItsHeight) {
    for (float height : {1.8f, 2.0f}) {
        SCOPED_TRACE(height);
        testing_support::TempDir dir;
        HeadlessApp app{testing_support::QuietConfig(dir.path(), 1), 0.01};
        // The scene function fills this through a reference while LoadScene runs, so it is
        // declared outside and read after the load.
        HumanoidFigure f;
        app.RegisterScene("S",
                          [&](Scene& s) { f = BuildHumanoidFigure(s, *s.CreateObject("Bowler"), {height}); });
        app.LoadScene("S");
        const std::pair<const char*, SceneObject*> joints[] = {
            {HumanoidFigure::kHips, f.hips},
            {HumanoidFigure::kSpine, f.spine},
            {HumanoidFigure::kChest, f.chest},
            {HumanoidFigure::kHead, f.head},
            {HumanoidFigure::kLeftUpperArm, f.leftUpperArm},
            {HumanoidFigure::kLeftForearm, f.leftForearm},
            {HumanoidFigure::kLeftHand, f.leftHand},
            {HumanoidFigure::kRightUpperArm, f.rightUpperArm},
            {HumanoidFigure::kRightForearm, f.rightForearm},
            {HumanoidFigure::kRightHand, f.rightHand},
            {HumanoidFigure::kLeftThigh, f.leftThigh},
            {HumanoidFigure::kLeftShin, f.leftShin},
            {HumanoidFigure::kLeftFoot, f.leftFoot},
            {HumanoidFigure::kRightThigh, f.rightThigh},
            {HumanoidFigure::kRightShin, f.rightShin},
            {HumanoidFigure::kRightFoot, f.rightFoot},
        };
        for (auto& [path, joint] : joints) {
            ASSERT_NE(joint, nullptr) << path;
            // Animation tracks address joints by these paths, so each constant must lead from the
            // figure's root to the very object the builder returned.
            EXPECT_EQ(f.root->Find(path), joint) << path;
        }
        // The IK chain holds paths as well; its end has to be the hand for the reach tests to
        // measure the right joint.
        EXPECT_EQ(f.root->Find(f.rightArm.end), f.rightHand);
        // Feet just above the ground, the neck in the top fifth, the right side on +X.
        EXPECT_GT(f.rightFoot->position().y, 0.0f);
        // The limits grow with the figure: at height 2.0 the foot must be below 0.2 and the head
        // joint between 1.6 and 2.0, at 1.8 below 0.18 and between 1.44 and 1.8.
        EXPECT_LT(f.rightFoot->position().y, 0.1f * height);
        EXPECT_GT(f.head->position().y, 0.8f * height);
        EXPECT_LT(f.head->position().y, height);
        EXPECT_GT(f.rightHand->position().x, 0.0f);
        EXPECT_NEAR(f.leftHand->position().x, -f.rightHand->position().x, 1e-5f);
    }
}

TEST(AnimatorErrors, UnknownNamesAndWrongTypesThrow) {
    testing_support::TempDir dir;
    HeadlessApp app{testing_support::QuietConfig(dir.path(), 1), 0.01};
    Animator* animator = nullptr;
    app.RegisterScene("S", [&](Scene& s) {
        SceneObject* figure = s.CreateObject("Figure");
        s.CreateObject("Arm", figure);
        animator =
            figure->AddComponent<Animator>(std::make_shared<const AnimatorController>(BaseController()));
    });
    app.LoadScene("S");
    // Covers misspelt names, a name that differs only in case ("speed" for "Speed"), and known
    // parameters used as the wrong type. The lambdas hold the animator by reference and run after
    // the scene has set it.
    std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"SetTrigger", [&] { animator->SetTrigger("Hti"); }},
        {"ResetTrigger", [&] { animator->ResetTrigger("Nope"); }},
        {"SetFloat", [&] { animator->SetFloat("speed", 1.0f); }},
        {"GetFloat", [&] { animator->GetFloat("Nope"); }},
        {"SetBool", [&] { animator->SetBool("Nope", true); }},
        {"GetBool", [&] { animator->GetBool("Nope"); }},
        {"trigger as float", [&] { animator->SetFloat("Hit", 1.0f); }},
        {"float as trigger", [&] { animator->SetTrigger("Speed"); }},
        {"Play", [&] { animator->Play("Swnig"); }},
        {"IK chain",
         [&] {
             // "Arm" exists under the figure but the other two joints do not, so a chain that is
             // only partly found must be refused.
             animator->SetIKChain(IKGoal::RightHand, {"Arm", "Elbow", "Hand"});
         }},
    };
    for (auto& [name, call] : calls) EXPECT_THROW(call(), std::logic_error) << name;
    // Nothing was changed by the failed calls.
    app.Step();
    EXPECT_EQ(animator->currentState(), "Idle");
}

TEST(AnimatorErrors, BrokenControllersAndMissingJointsThrow) {
    // Each entry spoils one thing in a fresh BaseController, so a throw can be put down to that
    // one change.
    std::vector<std::pair<const char*, std::function<void(AnimatorController&)>>> breaks = {
        {"transition to unknown state", [](AnimatorController& c) { c.transitions[0].to = "Swnig"; }},
        {"state plays unknown clip", [](AnimatorController& c) { c.states[0].clip = "Idel"; }},
        {"trigger mode on a bool",
         [](AnimatorController& c) { c.transitions[4].conditions[0].mode = ConditionMode::Trigger; }},
        {"speed parameter not a float", [](AnimatorController& c) { c.states[1].speedParameter = "Won"; }},
        {"unknown default state", [](AnimatorController& c) { c.defaultState = "Nowhere"; }},
        {"keys out of order",
         [](AnimatorController& c) {
             // After the swap, the arm's key at time 1 comes before the one at time 0.
             std::swap(c.clips[1].tracks[0].position[0], c.clips[1].tracks[0].position[1]);
         }},
    };
    for (auto& [name, breakIt] : breaks) {
        AnimatorController c = BaseController();
        breakIt(c);
        // These faults can be seen in the controller alone, so the constructor must throw before
        // there is any object or scene.
        EXPECT_THROW(Animator{std::make_shared<const AnimatorController>(c)}, std::logic_error) << name;
    }

    testing_support::TempDir dir;
    HeadlessApp app{testing_support::QuietConfig(dir.path(), 1), 0.01};
    app.RegisterScene("S", [](Scene& s) {
        // No "Arm" below the figure.
        s.CreateObject("Figure")->AddComponent<Animator>(
            std::make_shared<const AnimatorController>(BaseController()));
    });
    app.LoadScene("S");
    // Whether a track's joint exists depends on the figure, so this error is expected from the
    // first step and not from building the animator or loading the scene.
    EXPECT_THROW(app.Step(), std::logic_error);
}

}  // namespace
