// The engine's frame loop: its phases, what runs on objects destroyed within a frame, one
// teardown for every way a behaviour goes, hook failures, and the bounded records.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ads/simulated_ads.h"
#include "engine/audio/headless_audio.h"
#include "engine/backends/headless/headless_app.h"
#include "engine/engine.h"
#include "engine/runtime/runtime.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/time.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "test_support.h"

using namespace engine;

namespace {

// Journals the update phase and the camera hooks of its object, with the renderer's pass count.
class PhaseJournal : public Behaviour {
public:
    PhaseJournal(std::vector<std::string>& out, const RecordingRenderer& renderer)
        : out_(out), renderer_(renderer) {}
    void Update() override { Note("update"); }
    void LateUpdate() override { Note("late"); }
    void OnPreRender(Camera& camera) override { Note("pre " + camera.object().name()); }
    void OnPostRender(Camera& camera) override { Note("post " + camera.object().name()); }

private:
    void Note(const std::string& what) {
        out_.push_back(object().name() + " " + what + " @" + std::to_string(renderer_.passes().size()));
    }
    std::vector<std::string>& out_;
    const RecordingRenderer& renderer_;
};

TEST(FramePhasesTest, UpdateThenEachCameraInDepthBetweenItsPreAndPostHooks) {
    testing_support::TempDir dir;
    HeadlessApp app{testing_support::QuietConfig(dir.path(), 1)};
    std::vector<std::string> journal;
    app.RegisterScene("Two cameras", [&](Scene& s) {
        // Created in the opposite order of their depth, so the depth decides.
        SceneObject* far = s.CreateObject("Far");
        far->AddComponent<Camera>()->depth = 1;
        far->AddComponent<PhaseJournal>(journal, app.renderer());
        SceneObject* near = s.CreateObject("Near");
        near->AddComponent<Camera>()->depth = 0;
        near->AddComponent<PhaseJournal>(journal, app.renderer());
        SceneObject* off = s.CreateObject("Off");
        off->AddComponent<Camera>()->SetEnabled(false);
        off->AddComponent<PhaseJournal>(journal, app.renderer());
    });
    app.LoadScene("Two cameras");
    app.Step();

    const std::vector<std::string> expected{
        "Far update @0", "Near update @0",   "Off update @0",     "Far late @0",    "Near late @0",
        "Off late @0",   "Near pre Near @0", "Near post Near @1", "Far pre Far @1", "Far post Far @2",
    };
    EXPECT_EQ(journal, expected);
    ASSERT_EQ(app.renderer().passes().size(), 2u);
    EXPECT_EQ(app.renderer().passes()[0].camera, "Near");
    EXPECT_EQ(app.renderer().passes()[1].camera, "Far");
    EXPECT_EQ(app.renderer().passes()[1].frame, 1);
    EXPECT_EQ(app.backend().presentedFrames(), 1);

    // A backend that reports a quit runs no further frame.
    app.backend().RequestQuit();
    EXPECT_FALSE(app.engine().RunFrame());
    EXPECT_EQ(app.renderer().passes().size(), 2u);
    EXPECT_EQ(app.backend().presentedFrames(), 1);
}

// What still reaches a Target, kept outside it: a destroyed one is freed at the end of the frame.
struct Reached {
    int calls = 0;
    int routineSteps = 0;
};

// Keeps a timed call, a repeat, a waiting routine and a looping routine going.
class Target : public Behaviour {
public:
    explicit Target(Reached& reached) : reached_(reached) {
        Declare("Once", &Target::Call);
        Declare("Again", &Target::Call);
    }
    void Start() override {
        Invoke("Once", 0.08f);
        InvokeRepeating("Again", 0.03f, 0.05f);
        WaitThen(0.08f, [this] { ++reached_.routineSteps; });
        StartRoutine([this]() -> std::optional<float> {
            ++reached_.routineSteps;
            return 0.04f;
        });
    }
    void Call() { ++reached_.calls; }

private:
    Reached& reached_;
};

// Destroys its target in its frame hook, at a chosen frame.
class Destroyer : public Behaviour {
public:
    void Update() override {
        if (time().frameCount() == atFrame) object().scene().Destroy(target);
    }
    SceneObject* target = nullptr;
    long atFrame = 0;
};

// Stops time in its frame hook when told to, as a delivery's result does.
class TimeStopper : public Behaviour {
public:
    bool stopNow = false;
    void Update() override {
        if (!stopNow) return;
        time().SetTimeScale(0.0f);
        stopNow = false;
    }
};

TEST(QuietSaveTest, TheFrameThatStopsTimeLeavesThePreferenceFileToTheNextOne) {
    testing_support::TempDir dir;
    HeadlessApp app{testing_support::QuietConfig(dir.path(), 1)};
    TimeStopper* stopper = nullptr;
    app.RegisterScene("Play", [&](Scene& s) { stopper = s.CreateObject("Stopper")->AddComponent<TimeStopper>(); });
    app.LoadScene("Play");
    app.Step(2);
    const std::string file = dir.path() + "prefs.json";
    testing_support::WriteAll(file, "marker");
    app.context().prefs->SetInt("Gold", 7);
    // The frame that shows a result still moves things: a write there would stall it.
    stopper->stopNow = true;
    // Each frame's saves are given time to reach the disk, so the file shows what it handed over.
    auto stepAndWrite = [&] {
        app.Step();
        ASSERT_TRUE(app.engine().files().WaitForSaves(Files::kSaveWaitSeconds));
    };
    stepAndWrite();
    EXPECT_EQ(testing_support::ReadAll(file), "marker") << "the frame that stopped time saved the file";
    // The next frame, with time standing still throughout, is the quiet moment.
    stepAndWrite();
    EXPECT_NE(testing_support::ReadAll(file), "marker");
    EXPECT_NE(testing_support::ReadAll(file).find("Gold"), std::string::npos);
}

TEST(GoneTest, NothingRunsOnAnObjectDestroyedEarlierInTheFrame) {
    testing_support::TempDir dir;
    HeadlessApp app{testing_support::QuietConfig(dir.path(), 1), 0.05};
    Reached parent, child;
    app.RegisterScene("Gone", [&](Scene& s) {
        // The destroyer's frame hook runs before the timed calls and routines of that frame;
        // each of them falls due in the second frame (0.05 s to 0.1 s).
        auto* destroyer = s.CreateObject("Destroyer")->AddComponent<Destroyer>();
        SceneObject* doomed = s.CreateObject("Doomed");
        doomed->AddComponent<Target>(parent);
        s.CreateObject("Child", doomed)->AddComponent<Target>(child);
        destroyer->target = doomed;
        destroyer->atFrame = 2;
    });
    app.LoadScene("Gone");
    // The looping routine's first step ran at the start; in the first frame the repeat and
    // the looping routine run once more.
    app.Step();
    for (const Reached* r : {&parent, &child}) {
        EXPECT_EQ(r->calls, 1);
        EXPECT_EQ(r->routineSteps, 2);
    }
    // Destroyed during the second frame, before anything of theirs was due in it.
    app.Step(3);
    for (const Reached* r : {&parent, &child}) {
        EXPECT_EQ(r->calls, 1);
        EXPECT_EQ(r->routineSteps, 2);
    }
    EXPECT_EQ(app.scene().FindByName("Doomed"), nullptr);
    EXPECT_EQ(app.scene().FindByName("Child"), nullptr);
}

// Holds a shared slot the way the game's managers hold theirs in StaticManager.
struct SharedSlots {
    static std::vector<const Behaviour*> held;
};
std::vector<const Behaviour*> SharedSlots::held;

class SlotHolder : public Behaviour {
public:
    void Awake() override { SharedSlots::held.push_back(this); }
    void OnDestroy() override {
        // Still whole here: its object is gone for the engine but not yet freed.
        EXPECT_TRUE(object().destroyed());
        EXPECT_NE(object().GetComponent<Camera>(), nullptr);
        for (auto& slot : SharedSlots::held)
            if (slot == this) slot = nullptr;
        ++destroyedCount;
    }
    static int destroyedCount;
};
int SlotHolder::destroyedCount = 0;

struct TeardownCase {
    const char* way;
    std::function<void(std::unique_ptr<HeadlessApp>&, SceneObject* root)> end;
};
void PrintTo(const TeardownCase& c, std::ostream* os) { *os << c.way; }

class TeardownTest : public ::testing::TestWithParam<TeardownCase> {};

TEST_P(TeardownTest, EveryBehaviourGetsOnDestroyOnceAndLeavesNoSlotBehind) {
    testing_support::TempDir dir;
    auto app = std::make_unique<HeadlessApp>(testing_support::QuietConfig(dir.path(), 1));
    SharedSlots::held.clear();
    SlotHolder::destroyedCount = 0;
    SceneObject* root = nullptr;
    app->RegisterScene("Held", [&](Scene& s) {
        root = s.CreateObject("Root");
        root->AddComponent<Camera>();
        root->AddComponent<SlotHolder>();
        SceneObject* child = s.CreateObject("Child", root);
        child->AddComponent<Camera>();
        child->AddComponent<SlotHolder>();
        // Never started: created on an inactive object, so it has awoken but not started.
        SceneObject* idle = s.CreateObject("Idle", child);
        idle->SetActive(false);
        idle->AddComponent<Camera>();
        idle->AddComponent<SlotHolder>();
    });
    app->RegisterScene("Empty", [](Scene&) {});
    app->LoadScene("Held");
    app->Step();
    ASSERT_EQ(SharedSlots::held.size(), 3u);

    GetParam().end(app, root);
    EXPECT_EQ(SlotHolder::destroyedCount, 3);
    for (const Behaviour* slot : SharedSlots::held) EXPECT_EQ(slot, nullptr);
    if (app) {
        app->Step(2);
        EXPECT_EQ(SlotHolder::destroyedCount, 3);
        EXPECT_TRUE(app->engine().render().cameras().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    EachWayOut, TeardownTest,
    ::testing::Values(TeardownCase{"Destroy",
                                   [](std::unique_ptr<HeadlessApp>& app, SceneObject* root) {
                                       app->scene().Destroy(root);
                                       app->Step();
                                   }},
                      TeardownCase{"SceneLoad",
                                   [](std::unique_ptr<HeadlessApp>& app, SceneObject*) {
                                       app->engine().runtime().LoadScene("Empty");
                                       app->Step();
                                   }},
                      TeardownCase{"EngineShutdown",
                                   [](std::unique_ptr<HeadlessApp>& app, SceneObject*) { app.reset(); }}),
    [](const ::testing::TestParamInfo<TeardownCase>& info) { return std::string(info.param.way); });

// Fails in the hook it is told to, every time that hook runs.
class Faulty : public Behaviour {
public:
    explicit Faulty(std::string failIn) : failIn_(std::move(failIn)) { Declare("Fail", &Faulty::Fail); }
    void Start() override {
        if (failIn_ == "timed call") InvokeRepeating("Fail", 0.0f, 0.01f);
        if (failIn_ == "routine") {
            bool first = true;
            StartRoutine([this, first]() mutable -> std::optional<float> {
                if (!first) Fail();
                first = false;
                return 0.0f;
            });
        }
    }
    void Update() override {
        if (failIn_ == "Update") Fail();
    }
    void OnPreRender(Camera&) override {
        if (failIn_ == "OnPreRender") Fail();
    }
    void Fail() { throw std::runtime_error("no label here"); }

private:
    std::string failIn_;
};

class UpdateCounter : public Behaviour {
public:
    void Update() override { ++updates; }
    int updates = 0;
};

struct HookErrorCase {
    const char* failIn;
    const char* logged;  // how the log names the hook and its behaviour
};
void PrintTo(const HookErrorCase& c, std::ostream* os) { *os << c.failIn; }

class HookErrorTest : public ::testing::TestWithParam<HookErrorCase> {
protected:
    std::unique_ptr<HeadlessApp> Launch(EngineConfig::HookErrors mode) {
        EngineConfig config{dir.path(), 1, false};
        config.hookErrors = mode;
        auto app = std::make_unique<HeadlessApp>(config);
        app->RegisterScene("Faulty", [this](Scene& s) {
            SceneObject* box = s.CreateObject("Box");
            box->AddComponent<Camera>();
            box->AddComponent<Faulty>(GetParam().failIn);
            counter = s.CreateObject("Bystander")->AddComponent<UpdateCounter>();
            SceneObject* button = s.CreateObject("Button");
            RectDef rect;
            rect.size = {200.0f, 100.0f};
            button->AddComponent<RectTransform>(rect);
            button->AddComponent<Button>()->onClick = [this] {
                if (std::string(GetParam().failIn) == "binding") throw std::runtime_error("no label here");
            };
        });
        app->LoadScene("Faulty");
        return app;
    }
    testing_support::TempDir dir;
    UpdateCounter* counter = nullptr;
};

TEST_P(HookErrorTest, TestsSeeTheThrow) {
    auto app = Launch(EngineConfig::HookErrors::Rethrow);
    ASSERT_TRUE(app->Click("Button"));
    EXPECT_THROW(app->Step(3), std::runtime_error);
}

TEST_P(HookErrorTest, TheShippedLoopLogsItOnceAndGoesOn) {
    auto app = Launch(EngineConfig::HookErrors::LogAndContinue);
    for (int frame = 0; frame < 3; ++frame) {
        ASSERT_TRUE(app->Click("Button"));
        EXPECT_NO_THROW(app->Step());
    }
    EXPECT_EQ(counter->updates, 3);
    std::vector<std::string> errors;
    for (const LogEntry& e : app->engine().log().entries())
        if (e.level == LogLevel::Error) errors.push_back(e.message);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(GetParam().logged), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("no label here"), std::string::npos) << errors[0];
}

INSTANTIATE_TEST_SUITE_P(
    EachHook, HookErrorTest,
    ::testing::Values(HookErrorCase{"Update", "Update of (anonymous namespace)::Faulty on Box"},
                      HookErrorCase{"timed call",
                                    "timed call \"Fail\" of (anonymous namespace)::Faulty on Box"},
                      HookErrorCase{"routine", "a waiting routine of (anonymous namespace)::Faulty on Box"},
                      HookErrorCase{"OnPreRender", "OnPreRender of (anonymous namespace)::Faulty on Box"},
                      HookErrorCase{"binding", "a press on a widget"}),
    [](const ::testing::TestParamInfo<HookErrorCase>& info) {
        std::string name = info.param.failIn;
        for (char& c : name)
            if (c == ' ') c = '_';
        return name;
    });

TEST(RecordsTest, LogSoundsAndAdCallsKeepARecentWindow) {
    testing_support::TempDir dir;
    HeadlessApp app{testing_support::QuietConfig(dir.path(), 1)};
    app.RegisterScene("Noisy", [](Scene& s) { s.CreateObject("Speaker")->AddComponent<AudioSource>(); });
    app.LoadScene("Noisy");
    Log& log = app.engine().log();
    const std::size_t kept = log.entries().capacity();
    const std::size_t before = log.entries().total();
    for (std::size_t i = 0; i < kept + 10; ++i) log.Info("line " + std::to_string(i));
    EXPECT_EQ(log.entries().size(), kept);
    EXPECT_EQ(log.entries().total(), before + kept + 10);
    EXPECT_EQ(log.entries().front().message, "line 10");
    EXPECT_EQ(log.entries().back().message, "line " + std::to_string(kept + 9));
    EXPECT_FALSE(log.Contains("line 9\n"));
    EXPECT_TRUE(log.Contains("line " + std::to_string(kept + 9)));

    auto* speaker = app.scene().FindByName("Speaker")->GetComponent<AudioSource>();
    auto clip = std::make_shared<AudioClip>();
    clip->length = 0.01f;
    const std::size_t sounds = app.audio().played().capacity() + 5;
    for (std::size_t i = 0; i < sounds; ++i) {
        clip->name = "clip " + std::to_string(i);
        speaker->PlayOneShot(std::make_shared<AudioClip>(*clip));
    }
    EXPECT_EQ(app.audio().played().size(), app.audio().played().capacity());
    EXPECT_EQ(app.audio().played().front().clip, "clip 5");
    EXPECT_EQ(app.audio().played().back().clip, "clip " + std::to_string(sounds - 1));

    SimulatedAds& ads = app.ads();
    ads.Initialize();
    const std::size_t mark = ads.calls().total();
    const std::size_t checks = ads.calls().capacity() * 2;
    for (std::size_t i = 0; i < checks; ++i) ads.IsRewardedReady(AdNetwork::AdMob, kDefaultPlacement);
    ads.ShowBanner(AdNetwork::AdMob, BannerPosition::Bottom, BannerSize::Smart);
    EXPECT_EQ(ads.calls().size(), ads.calls().capacity());
    EXPECT_EQ(ads.calls().back(), "ShowBanner AdMob Bottom Smart");
    // Counting still covers the whole run; reading from a mark gets what is still kept.
    EXPECT_EQ(ads.CountCalls("IsRewardedReady AdMob"), static_cast<int>(checks));
    EXPECT_EQ(ads.CountCalls("Initialize"), 1);
    EXPECT_EQ(ads.calls().Since(mark).size(), ads.calls().capacity());
    EXPECT_EQ(ads.calls().Since(ads.calls().total() - 1),
              std::vector<std::string>{"ShowBanner AdMob Bottom Smart"});
}

}  // namespace

namespace {

// A backend whose game an ad can cover, as the window's does when it draws the interstitial.
class CoverableBackend : public engine::HeadlessBackend {
public:
    bool GameCovered() const override { return covered; }
    bool covered = false;
};

TEST(EngineCoverTest, GameTimeStandsStillWhileAnAdCoversTheGameAndScenesStartAtNormalSpeed) {
    testing_support::TempDir dir;
    CoverableBackend backend;
    engine::EngineConfig config;
    config.dataPath = dir.path();
    config.echoLog = false;
    engine::Engine engine(config, backend);
    engine.runtime().Register("Empty", [](engine::Scene&) {});
    engine.runtime().LoadSceneNow("Empty");
    engine.Frame(0.5);
    const double before = engine.time().timeAsDouble();
    backend.covered = true;
    for (int i = 0; i < 10; ++i) engine.Frame(0.1);
    EXPECT_EQ(engine.time().timeAsDouble(), before) << "play ran on under the ad";
    backend.covered = false;
    engine.Frame(0.1);
    EXPECT_GT(engine.time().timeAsDouble(), before);
    // A scene left frozen (between deliveries) does not freeze the next one.
    engine.time().SetTimeScale(0.0f);
    engine.runtime().LoadSceneNow("Empty");
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
}

}  // namespace
