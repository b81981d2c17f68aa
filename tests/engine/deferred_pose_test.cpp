// Deferred poses: an animator's joints are written when something first reads or writes them,
// and every reader sees the bits an animator that poses at once would have left there.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_system.h"
#include "engine/backends/headless/headless_app.h"
#include "platform/animation.h"
#include "platform/scene.h"
#include "test_support.h"

using namespace engine;

namespace {

// Plays the same scripted scene twice, once with an animator that poses its joints at once and
// once with one that defers, and compares what was read byte by byte. The controller built here
// drives a small figure; Play steps it, carries out a case's acts and gathers the transforms read
// by those acts and by an event receiver. The eager run is the reference, so both runs must do the
// same things at the same frames. Looking at a transform can itself bring a waiting pose in, so an
// extra read would change what a case tests.
JointTrack Track(std::string joint, std::vector<Keyframe> position, std::vector<Keyframe> euler = {}) {
    return {std::move(joint), std::move(position), std::move(euler)};
}

// Idle moves the arm, hand and leg; Swing turns the arm and hand only, and calls "Strike" half
// way. "Hit" fades into the swing, the swing fades back at its end, "Init" cuts to the idle.
std::shared_ptr<const AnimatorController> Controller() {
    auto c = std::make_shared<AnimatorController>();
    c->parameters = {{"Hit", ParameterType::Trigger, 0.0f}, {"Init", ParameterType::Trigger, 0.0f}};
    AnimationClip idle{"Idle", 1.0f, true, {}, {}};
    idle.tracks = {
        Track("Arm", {{0.0f, {0, 1, 0}}, {0.5f, {0, 1.2f, 0.1f}}, {1.0f, {0, 1, 0}}},
              {{0.0f, {0, 0, 0}}, {1.0f, {0, 0, 40}}}),
        Track("Arm/Hand", {}, {{0.0f, {10, 0, 0}}, {0.6f, {-10, 5, 0}}, {1.0f, {10, 0, 0}}}),
        Track("Leg", {{0.0f, {0, -1, 0}}, {1.0f, {0.3f, -1, 0}}}, {{0.0f, {5, 0, 0}}, {1.0f, {-25, 0, 0}}}),
    };
    // Key times are in seconds but the event's time is a fraction of the clip: 0.5 of 0.8 s puts
    // Strike 0.4 s in, some 40 frames of 10 ms.
    AnimationClip swing{"Swing", 0.8f, false, {}, {{0.5f, "Strike"}}};
    // There is no track for the leg, nor position keys for the arm. What the idle last gave them
    // must still show during the swing, even if nobody had read it when the swing began.
    swing.tracks = {
        Track("Arm", {}, {{0.0f, {0, 0, 0}}, {0.8f, {-120, 30, 0}}}),
        Track("Arm/Hand", {{0.0f, {0, 0.5f, 0}}, {0.8f, {0, 0.4f, 0.2f}}}, {{0.0f, {0, 0, 0}}, {0.8f, {40, 0, 0}}}),
    };
    c->clips = {idle, swing};
    c->states = {{"Idle", "Idle", 1.0f, ""}, {"Swing", "Swing", 1.0f, ""}};
    c->transitions = {{"Idle", "Swing", {{"Hit", ConditionMode::Trigger, 0.0f}}, false, 0.0f, 0.3f},
                      {"Swing", "Idle", {}, true, 1.0f, 0.2f},
                      {"", "Idle", {{"Init", ConditionMode::Trigger, 0.0f}}, false, 0.0f, 0.0f}};
    c->defaultState = "Idle";
    return c;
}

// The transform of every watched object, bit for bit.
using Reading = std::vector<unsigned char>;

// Comparing raw bytes is stricter than comparing floats: 0.0 and -0.0 differ here. It suits only
// plain values without padding, whose bytes are all set.
void Append(Reading& out, const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    out.insert(out.end(), bytes, bytes + size);
}

// Takes local and world values, since a world value also depends on the parents, which may have a
// pose waiting too. Each call adds the same number of bytes, so two runs with equal reads line up.
void Read(const SceneObject& o, Reading& out) {
    const Vec3 lp = o.localPosition(), p = o.position();
    const Quat lr = o.localRotation(), r = o.rotation();
    const Mat4 m = o.localToWorld();
    Append(out, &lp, sizeof lp);
    Append(out, &lr, sizeof lr);
    Append(out, &p, sizeof p);
    Append(out, &r, sizeof r);
    Append(out, &m, sizeof m);
}

// Reads the hand and the ball it holds when the swing's event comes.
class StrikeWatcher : public Behaviour {
public:
    // The clip's event finds the method by this name, so it must match the "Strike" in the swing.
    StrikeWatcher() { Declare("Strike", &StrikeWatcher::Strike); }
    void Strike() {
        Read(*hand, seen);
        Read(*ball, seen);
    }
    SceneObject* hand = nullptr;
    SceneObject* ball = nullptr;
    Reading seen;
};

// Things done to the figure between frames. The enum is scoped, so its Read does not clash with
// the function Read.
enum class Act {
    Read, Hit, Init, PlaySwing, Disable, Enable, Deactivate, Activate, WriteArm, HandLeaves
};

// Frames count from 1 to 120, and a step outside that range is never done. Steps that share a
// frame run in the order listed, so a write can be followed at once by a read.
struct Step {
    int frame;
    Act act;
};

struct Case {
    const char* name;
    std::vector<Step> steps;
};

struct Played {
    Reading reads;
    bool sawPending = false;
};

// Plays 120 frames of 10 ms, doing each step after its frame; reads are the only looks at the
// transforms, so a deferred pose waits between them.
Played Play(const Case& k, bool defer) {
    testing_support::TempDir dir;
    HeadlessApp app(testing_support::QuietConfig(dir.path(), 1), 0.01);
    // Set before the scene loads, so that one mode holds from the first pose.
    app.context().animation->SetDeferPoses(defer);
    SceneObject *figure = nullptr, *arm = nullptr, *hand = nullptr, *ball = nullptr, *leg = nullptr;
    Animator* animator = nullptr;
    StrikeWatcher* watcher = nullptr;
    app.RegisterScene("Figure", [&](Scene& s) {
        figure = s.CreateObject("Figure");
        // The figure is moved and turned so that world values differ from local ones.
        figure->SetPosition({1, 0, 2});
        figure->SetEulerAngles({0, 30, 0});
        arm = s.CreateObject("Arm", figure);
        hand = s.CreateObject("Hand", arm);
        ball = s.CreateObject("Ball", hand);
        // No clip has a track for the ball; its world place changes only through its parents, so
        // reading it shows whether their poses were brought up to date.
        ball->SetLocalPosition({0, -0.25f, 0});
        leg = s.CreateObject("Leg", figure);
        animator = figure->AddComponent<Animator>(Controller());
        watcher = figure->AddComponent<StrikeWatcher>();
        watcher->hand = hand;
        watcher->ball = ball;
    });
    app.LoadScene("Figure");
    Played run;
    for (int frame = 1; frame <= 120; ++frame) {
        app.Step();
        // Sampled after the frame and before the steps, because a read would use up the waiting
        // pose.
        run.sawPending = run.sawPending || animator->posePending();
        for (const Step& step : k.steps) {
            if (step.frame != frame) continue;
            switch (step.act) {
                case Act::Read:
                    for (const SceneObject* o : {arm, hand, ball, leg}) Read(*o, run.reads);
                    break;
                case Act::Hit: animator->SetTrigger("Hit"); break;
                case Act::Init: animator->SetTrigger("Init"); break;
                case Act::PlaySwing: animator->Play("Swing"); break;
                // In the case that disables at frame 17 and reads at 30, the pose of frame 17 must
                // still appear, though the animator has stopped running.
                case Act::Disable: animator->SetEnabled(false); break;
                case Act::Enable: animator->SetEnabled(true); break;
                case Act::Deactivate: figure->SetActive(false); break;
                case Act::Activate: figure->SetActive(true); break;
                // The write has to land on top of a waiting pose: the arm's pending rotation must
                // still arrive, but its pending position must not replace the one written here.
                case Act::WriteArm: arm->SetLocalPosition({2, 2, 2}); break;
                // A pose that was waiting when the hand left must still reach it, though
                // "Arm/Hand" no longer leads there.
                case Act::HandLeaves: hand->SetParent(nullptr, true); break;
            }
        }
    }
    // The receiver's bytes go last, so a difference found beyond the steps' reads lies in what it
    // saw during Strike.
    Append(run.reads, watcher->seen.data(), watcher->seen.size());
    return run;
}

// The first byte that differs, or -1.
long FirstDifference(const Reading& a, const Reading& b) {
    // Needs b to be at least as long as a; the caller checks that the sizes are equal first. For
    // {1, 2, 3} and {1, 5, 3} the result is 1.
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return static_cast<long>(i);
    return -1;
}

TEST(DeferredPose, EveryReaderSeesThePoseWrittenAtOnce) {
    // Each case places its reads so that a pose waits across some change. With Hit after frame 5
    // and the only listed read at 110, for example, Strike comes in between and the receiver is
    // the first to look.
    const std::vector<Case> cases = {
        {"long unread stretches", {{5, Act::Read}, {37, Act::Read}, {38, Act::Read}, {90, Act::Read}}},
        {"a fade begins from a pose nobody read",
         {{10, Act::Hit}, {14, Act::Read}, {30, Act::Read}, {60, Act::Read}, {100, Act::Read}, {120, Act::Read}}},
        {"a cut to a clip that leaves a joint alone",
         {{3, Act::Read}, {20, Act::PlaySwing}, {21, Act::Read}, {50, Act::Init}, {52, Act::Read}}},
        {"an event receiver reads the pose", {{5, Act::Hit}, {110, Act::Read}}},
        {"disabled and inactive with a pose waiting",
         {{17, Act::Disable}, {30, Act::Read}, {31, Act::Init}, {40, Act::Enable}, {41, Act::Read},
          {50, Act::Deactivate}, {51, Act::PlaySwing}, {60, Act::Activate}, {61, Act::Read}, {62, Act::Read}}},
        {"a write to a posed joint", {{12, Act::WriteArm}, {12, Act::Read}, {20, Act::WriteArm}, {25, Act::Read}}},
        {"a posed joint leaves the figure",
         {{3, Act::Hit}, {5, Act::Read}, {10, Act::HandLeaves}, {30, Act::Read}, {70, Act::Read}, {110, Act::Read}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const Played eager = Play(k, false);
        const Played deferred = Play(k, true);
        // A waiting pose here would mean that the reference run was deferring as well.
        EXPECT_FALSE(eager.sawPending);
        // The case tests something only if a pose waited at some point.
        EXPECT_TRUE(deferred.sawPending);
        ASSERT_EQ(deferred.reads.size(), eager.reads.size());
        EXPECT_EQ(FirstDifference(deferred.reads, eager.reads), -1);
    }
}

}  // namespace
