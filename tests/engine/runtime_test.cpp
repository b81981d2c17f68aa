// Lifecycle, timed calls, routines and scene loading of the runtime.
#include "engine/runtime/runtime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/backends/headless/headless_app.h"
#include "platform/maths.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "test_support.h"

using namespace engine;

namespace {

// Runs scenes in a headless app at 10 ms a frame and checks the order of lifecycle hooks, timed
// calls, routines, scene changes and destruction. Recorder behaviours write through this pointer
// into the fixture's journal, which is set before the app is built and cleared after it is gone. A
// test registers a scene, loads it, steps frames, then reads the journal or the tick count. The
// later tests need no journal: they check parenting in the scene graph and the rotation and
// smoothing helpers.
std::vector<std::string>* journal = nullptr;

// Records its hooks and timed calls into the journal, tagged with its object's name.
class Recorder : public Behaviour {
public:
    // Timed calls find methods by name, so a method must be declared here before Invoke or
    // CallMethod can use it; an undeclared name throws.
    Recorder() {
        Declare("Ping", &Recorder::Ping);
        Declare("Tick", &Recorder::Tick);
    }
    void Awake() override { Note("awake"); }
    void Start() override { Note("start"); }
    // Only the first update is noted, so a run of hundreds of frames leaves one entry and a whole
    // journal can be compared exactly.
    void Update() override {
        if (!updated_) Note("update");
        updated_ = true;
    }
    void OnDestroy() override { Note("destroy"); }
    // The entry ends in the time of the call, so tests search for the part before the @ rather
    // than a whole entry.
    void Ping() { Note("ping@" + std::to_string(time().time())); }
    // Counted apart from the journal, so clearing the entries does not touch it.
    void Tick() { ++ticks; }
    int ticks = 0;

private:
    // The journal pointer is used unchecked: a Recorder may only live while the fixture's Journal
    // does, including during its destroy hook.
    void Note(const std::string& what) { journal->push_back(object().name() + ":" + what); }
    bool updated_ = false;
};

class RuntimeTest : public ::testing::Test {
protected:
    // Matches whole entries; each comparison adds 1 or 0.
    int Count(const std::string& entry) const {
        int n = 0;
        for (auto& e : entries) n += e == entry;
        return n;
    }
    // Declared before the app, so the journal outlives it: shutting the app down journals too.
    struct Journal {
        std::vector<std::string> entries;
        Journal() { journal = &entries; }
        ~Journal() { journal = nullptr; }
    } kept;
    // A short name for the list in kept. It must be declared after kept, which it is bound to.
    std::vector<std::string>& entries = kept.entries;
    testing_support::TempDir dir;
    // Last member, so first destroyed, with the journal and the directory still there. The 0.01 is
    // the frame length that the step counts in these tests assume.
    HeadlessApp app{testing_support::QuietConfig(dir.path(), 1), 0.01};
};

TEST_F(RuntimeTest, WholeSceneIsCreatedBeforeAnyStartAndStartsBeforeFrames) {
    app.RegisterScene("Two", [](Scene& s) {
        s.CreateObject("A")->AddComponent<Recorder>();
        s.CreateObject("B")->AddComponent<Recorder>();
    });
    app.LoadScene("Two");
    app.Step();
    // The whole list is compared, so an extra, repeated or interleaved hook fails as well as a
    // missing one.
    std::vector<std::string> expected{"A:awake", "B:awake", "A:start", "B:start", "A:update", "B:update"};
    EXPECT_EQ(entries, expected);
}

TEST_F(RuntimeTest, BehaviourOnInactiveObjectStartsWhenActivated) {
    SceneObject* obj = nullptr;
    app.RegisterScene("S", [&](Scene& s) {
        obj = s.CreateObject("Late");
        obj->AddComponent<Recorder>();
        // Switched off while the scene is still being built, before a frame could start it.
        obj->SetActive(false);
    });
    app.LoadScene("S");
    app.Step(3);
    EXPECT_EQ(Count("Late:start"), 0);
    obj->SetActive(true);
    // One frame is enough for both the start and the first update.
    app.Step();
    EXPECT_EQ(Count("Late:start"), 1);
    EXPECT_EQ(Count("Late:update"), 1);
}

TEST_F(RuntimeTest, TimedCallsRunOnScaledTime) {
    // The counts fall one frame either side of the due time, so rounding in the summed time cannot
    // decide the result: 99 frames make 0.99 s and 101 make 1.01 s, and at scale 2 they are 49 for
    // 0.98 s and 51 for 1.02 s.
    struct Case {
        float scale;
        int framesOf10ms;  // frames to run after scheduling a 1 s call
        bool expectRun;
    };
    // A scale that is not a number is refused and the scale of 1 holds.
    const Case cases[] = {{1.0f, 99, false},
                          {1.0f, 101, true},
                          {2.0f, 49, false},
                          {2.0f, 51, true},
                          {0.0f, 500, false},
                          {std::nanf(""), 101, true},
                          {std::numeric_limits<float>::infinity(), 99, false},
                          {-std::numeric_limits<float>::infinity(), 101, true}};
    for (const Case& c : cases) {
        entries.clear();
        Recorder* rec = nullptr;
        // Registered again in each round because the builder captures this round's rec by
        // reference; the one before refers to a variable that has gone.
        app.RegisterScene("T", [&](Scene& s) { rec = s.CreateObject("R")->AddComponent<Recorder>(); });
        app.LoadScene("T");
        app.engine().time().SetTimeScale(c.scale);
        rec->Invoke("Tick", 1.0f);
        app.Step(c.framesOf10ms);
        EXPECT_EQ(rec->ticks, c.expectRun ? 1 : 0) << "scale " << c.scale << " frames " << c.framesOf10ms;
        // The time scale outlives a scene load. Without this the NaN case would inherit the 0
        // before it, and its call would never run.
        app.engine().time().SetTimeScale(1.0f);
    }
}

TEST_F(RuntimeTest, RepeatingCallsAndRoutinesFreezeAtScaleZero) {
    Recorder* rec = nullptr;
    app.RegisterScene("T", [&](Scene& s) { rec = s.CreateObject("R")->AddComponent<Recorder>(); });
    app.LoadScene("T");
    int routineSteps = 0;
    rec->InvokeRepeating("Tick", 0.5f, 0.25f);
    // The value returned is the wait until the next step. This one asks for 0.5 s each time, so it
    // goes on as long as time does.
    rec->StartRoutine([&]() -> std::optional<float> {
        ++routineSteps;
        return 0.5f;
    });
    EXPECT_EQ(routineSteps, 1);  // the first step runs at once
    app.Step(101);               // 1.01 s: calls at 0.5, 0.75, 1.0; routine steps at 0.5, 1.0
    EXPECT_EQ(rec->ticks, 3);
    EXPECT_EQ(routineSteps, 3);
    app.engine().time().SetTimeScale(0.0f);
    app.Step(1000);
    EXPECT_EQ(rec->ticks, 3);
    EXPECT_EQ(routineSteps, 3);
    // Cancelled while frozen. Otherwise the second that follows would bring four more calls, at
    // 1.25, 1.5, 1.75 and 2.0 s.
    rec->CancelInvoke("Tick");
    app.engine().time().SetTimeScale(1.0f);
    app.Step(100);
    EXPECT_EQ(rec->ticks, 3);
}

TEST_F(RuntimeTest, UnknownMethodNameIsCaughtAtFirstUse) {
    Recorder* rec = nullptr;
    app.RegisterScene("T", [&](Scene& s) { rec = s.CreateObject("R")->AddComponent<Recorder>(); });
    app.LoadScene("T");
    // Thrown by Invoke itself, not a second later when the call would fall due.
    EXPECT_THROW(rec->Invoke("Pong", 1.0f), std::logic_error);
    EXPECT_THROW(rec->CallMethod("Pong"), std::logic_error);
}

TEST_F(RuntimeTest, SceneLoadDestroysOldObjectsAndTheirPendingCalls) {
    Recorder* rec = nullptr;
    app.RegisterScene("First", [&](Scene& s) { rec = s.CreateObject("Old")->AddComponent<Recorder>(); });
    app.RegisterScene("Second", [](Scene& s) { s.CreateObject("New")->AddComponent<Recorder>(); });
    app.LoadScene("First");
    rec->Invoke("Ping", 0.5f);
    // The runtime's own load is only a request that takes effect within the next step, unlike the
    // app's load above, after which rec can be used at once.
    app.engine().runtime().LoadScene("Second");
    EXPECT_EQ(app.engine().runtime().ActiveSceneName(), "First");  // not before the frame ends
    app.Step();
    EXPECT_EQ(app.engine().runtime().ActiveSceneName(), "Second");
    // Two seconds, well past the 0.5 s at which the old object's call was due.
    app.Step(200);
    EXPECT_EQ(Count("Old:destroy"), 1);
    for (auto& e : entries) EXPECT_EQ(e.find("Old:ping"), std::string::npos) << e;
    EXPECT_EQ(app.scene().FindByName("Old"), nullptr);
    EXPECT_NE(app.scene().FindByName("New"), nullptr);
    // Scaled time since start survives the load.
    EXPECT_NEAR(app.engine().time().time(), 2.01f, 1e-3f);
}

TEST_F(RuntimeTest, DestroyedObjectStopsTickingAtEndOfFrame) {
    Recorder* rec = nullptr;
    SceneObject* obj = nullptr;
    app.RegisterScene("T", [&](Scene& s) {
        obj = s.CreateObject("Gone");
        rec = obj->AddComponent<Recorder>();
        s.CreateObject("Child", obj);
    });
    app.LoadScene("T");
    rec->Invoke("Ping", 0.05f);
    app.scene().Destroy(obj);
    // Lookup by name misses the object as soon as it is destroyed, though its removal waits for
    // the step.
    EXPECT_EQ(app.scene().FindByName("Gone"), nullptr);
    // Covers 0.2 s, so the call due at 0.05 s would have shown up had it survived.
    app.Step(20);
    EXPECT_EQ(Count("Gone:destroy"), 1);
    // The child was never destroyed by name; it goes with its parent.
    EXPECT_EQ(app.scene().objects().size(), 0u);
    for (auto& e : entries) EXPECT_EQ(e.find("Gone:ping"), std::string::npos) << e;
}

TEST(SceneGraphTest, ReparentingKeepsWorldPoseAndFindsByPath) {
    testing_support::TempDir dir;
    HeadlessApp app{testing_support::QuietConfig(dir.path(), 1)};
    app.RegisterScene("G", [](Scene&) {});
    app.LoadScene("G");
    Scene& s = app.scene();
    SceneObject* root = s.CreateObject("Root");
    root->SetPosition({10, 0, 0});
    root->SetEulerAngles({0, 90, 0});
    SceneObject* hand = s.CreateObject("Hand", root);
    hand->SetLocalPosition({0, 0, 1});
    // +Z turned 90 degrees about Y points along +X.
    EXPECT_NEAR(glm::distance(hand->position(), Vec3(11, 0, 0)), 0.0f, 1e-5f);
    EXPECT_EQ(s.FindPath("Root/Hand"), hand);
    EXPECT_EQ(root->Find("Hand"), hand);
    EXPECT_EQ(root->Child(0), hand);

    // By default the world pose is kept and the local one recalculated: with no parent, the local
    // position becomes (11, 0, 0).
    hand->SetParent(nullptr);
    EXPECT_NEAR(glm::distance(hand->position(), Vec3(11, 0, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(hand->forward(), Vec3(1, 0, 0)), 0.0f, 1e-5f);
    EXPECT_EQ(root->childCount(), 0);

    // With false the local values are kept instead, so the hand moves in the world, to (10, 0,
    // -11) under the turned root.
    hand->SetParent(root, false);
    EXPECT_NEAR(glm::distance(hand->localPosition(), Vec3(11, 0, 0)), 0.0f, 1e-5f);
    root->SetActive(false);
    EXPECT_FALSE(hand->activeInHierarchy());
    EXPECT_TRUE(hand->activeSelf());
}

TEST(MathsTest, EulerRoundTripAndRotationHelpers) {
    const Vec3 angles[] = {{0, 0, 0}, {30, 45, 60}, {350, 10, 200}, {89, 270, 0}, {10, 180, 5}};
    for (Vec3 a : angles) {
        Quat q = EulerToQuat(a);
        Quat back = EulerToQuat(QuatToEuler(q));
        // Rotations are compared, not angles, since different triples can mean one rotation: 350
        // and -10, for example.
        EXPECT_LT(AngleBetween(q, back), 0.05f) << a.x << "," << a.y << "," << a.z;
    }
    Quat look = LookRotation({1, 0, 1});
    EXPECT_NEAR(glm::distance(look * kForward, glm::normalize(Vec3(1, 0, 1))), 0.0f, 1e-5f);
    EXPECT_NEAR((look * kUp).y, 1.0f, 1e-5f);
    Quat halfway = RotateTowards(Quat(1, 0, 0, 0), EulerToQuat({0, 90, 0}), 30.0f);
    EXPECT_NEAR(AngleBetween(Quat(1, 0, 0, 0), halfway), 30.0f, 0.01f);
    // A step of 5 towards a target 1 away must stop on the target exactly.
    EXPECT_EQ(MoveTowards(Vec3(0), Vec3(0, 0, 1), 5.0f), Vec3(0, 0, 1));
    float v = 0.0f, x = 0.0f;
    // 600 steps of 1/60 s are 10 s, over thirty times the smoothing time of 0.3 s.
    for (int i = 0; i < 600; ++i) x = SmoothDamp(x, 10.0f, v, 0.3f, 1.0f / 60.0f);
    EXPECT_NEAR(x, 10.0f, 1e-3f);
}

// Poses and saved transforms depend on every bit of the rotation, so EulerToQuat's shortcuts
// must give exactly glm's product of angle-axis turns, the signs of zeros included.
TEST(MathsTest, EulerToQuatMatchesTheAngleAxisProductBitForBit) {
    // Read from the right, the product rolls first, then pitches, then yaws. Quaternion products
    // do not commute, so the order is part of what is checked.
    auto reference = [](Vec3 degrees) {
        Vec3 r = glm::radians(degrees);
        return glm::normalize(glm::angleAxis(r.y, kUp) * glm::angleAxis(r.x, kRight) *
                              glm::angleAxis(r.z, kForward));
    };
    const float denormal = std::numeric_limits<float>::denorm_min();
    // Both zeros, the smallest denormals and quarter turns, in all 729 combinations across the
    // three axes.
    const float edges[] = {0.0f, -0.0f, denormal, -denormal, 90.0f, -180.0f, 360.0f, 1e-30f, 45.5f};
    std::vector<Vec3> angles;
    for (float x : edges)
        for (float y : edges)
            for (float z : edges) angles.push_back({x, y, z});
    // A fixed seed gives the same angles on every run, so a failure can be repeated.
    std::uint32_t state = 12345u;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly; divided by 2^24 they lie in [0, 1), which is then
        // stretched to run from -360 up to 360.
        return static_cast<float>(state >> 8) / 16777216.0f * 720.0f - 360.0f;
    };
    // A third of the triples have a yaw of 0 and a fifth a roll of -0, mixing zeros with ordinary
    // angles.
    for (int i = 0; i < 3000; ++i) angles.push_back({next(), i % 3 ? next() : 0.0f, i % 5 ? next() : -0.0f});
    for (Vec3 a : angles) {
        const Quat got = EulerToQuat(a), want = reference(a);
        // Bytes are compared because == takes 0 and -0 as equal.
        EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << a.x << "," << a.y << "," << a.z;
    }
}

}  // namespace
