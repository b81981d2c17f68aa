// Frames of the real match scenes during play, "Game", "Challenges" and "Practice": the CPU time
// of each frame (median and 99th percentile), the heap allocations made in frames of steady play,
// and whether a save file (preferences, challenge progress) was handed to the writer in any frame
// of play.
// Either fails the run: an allocation is a possible hitch, and on a real disk a write can take
// milliseconds.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_support.h"
#include "core/ball.h"
#include "core/game_manager.h"
#include "core/point.h"
#include "core/static_manager.h"
#include "engine/backends/headless/headless_app.h"
#include "engine/physics/bullet_memory.h"
#include "engine/runtime/runtime.h"
#include "modes/challenge_manager.h"
#include "modes/practice_manager.h"
#include "modes/save_system.h"
#include "platform/input.h"
#include "scenes/match_hud.h"
#include "scenes/practice_scene.h"
#include "scenes/scenes.h"

using namespace engine;

namespace {

// No control lies under it: a tap here only starts a delivery.
constexpr Vec2 kNeutralTap{960.0f, 1040.0f};
// Deliveries before the figures count: the first ones fill every cache and pool.
constexpr int kWarmUpDeliveries = 3;
constexpr long kFrames = 20000;

// Which file a save's path names now: every save replaces it with a new one.
struct FileIdentity {
    ino_t inode = 0;
    timespec modified{};
    bool operator!=(const FileIdentity& o) const {
        return inode != o.inode || modified.tv_sec != o.modified.tv_sec || modified.tv_nsec != o.modified.tv_nsec;
    }
};

FileIdentity Identify(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return {};
    return {st.st_ino, st.st_mtim};
}

// Steps frames and keeps their figures, by the same rules in every scene: a frame of play is any
// frame of a delivery, from the one that starts it to the one showing its result; the steady ones
// are those after the warm-up.
class PlayFrames {
public:
    explicit PlayFrames(HeadlessApp& app) : app_(app) {
        cpu_.reserve(static_cast<size_t>(kFrames));
        const std::string& data = app.engine().files().dataPath();
        watched_ = {data + "prefs.json", SaveSystem::Path(app.engine().files())};
    }

    void Step(bool inPlay, bool steady) {
        // Saves are written by the background writer while frames go on: it is let finish before
        // and after the frame (outside the figures), so a file that changed was handed over in
        // this frame, and the writer's own work never counts as the frame's.
        Files& files = app_.engine().files();
        files.WaitForSaves(Files::kSaveWaitSeconds);
        std::array<FileIdentity, 2> before;
        for (size_t i = 0; i < watched_.size(); ++i) before[i] = Identify(watched_[i]);
        bench::TraceAllocations(inPlay && steady);
        const std::uint64_t allocationsBefore = bench::Allocations();
        const std::size_t bulletBefore = BulletPoolUse().requests;
        const double start = bench::ThreadCpuSeconds();
        app_.Step();
        const double elapsed = bench::ThreadCpuSeconds() - start;
        const std::uint64_t allocations = bench::Allocations() - allocationsBefore;
        const std::size_t bulletServed = BulletPoolUse().requests - bulletBefore;
        bench::TraceAllocations(false);
        if (!inPlay) return;
        files.WaitForSaves(Files::kSaveWaitSeconds);
        // The warm-up frames too: a save is never due in play.
        for (size_t i = 0; i < watched_.size(); ++i)
            if (Identify(watched_[i]) != before[i]) ++savingFrames_;
        if (!steady) return;
        cpu_.push_back(elapsed);
        ++steadyFrames_;
        steadyAllocations_ += allocations;
        bulletRequests_ += bulletServed;
        allocatingFrames_ += allocations > 0;
        worstAllocations_ = std::max(worstAllocations_, allocations);
    }

    // The counters, and a failed run for any save or allocation in play.
    void Report(benchmark::State& state, const char* name) const {
        const double frames = static_cast<double>(steadyFrames_);
        state.counters["median_us"] = bench::Quantile(cpu_, 0.5) * 1e6;
        state.counters["p99_us"] = bench::Quantile(cpu_, 0.99) * 1e6;
        state.counters["worst_us"] = bench::Quantile(cpu_, 1.0) * 1e6;
        state.counters["saves_in_play_frames"] = static_cast<double>(savingFrames_);
        state.counters["allocs_per_frame"] = frames > 0 ? static_cast<double>(steadyAllocations_) / frames : 0.0;
        state.counters["allocs_worst_frame"] = static_cast<double>(worstAllocations_);
        // Bullet's requests, served by its pool: heap allocations only when the pool runs short.
        state.counters["bullet_pool_requests_per_frame"] =
            frames > 0 ? static_cast<double>(bulletRequests_) / frames : 0.0;
        state.counters["allocating_frames"] = static_cast<double>(allocatingFrames_);
        state.counters["allocating_frames_pct"] =
            frames > 0 ? 100.0 * static_cast<double>(allocatingFrames_) / frames : 0.0;
        if (savingFrames_ > 0) {
            bench::Fail();
            std::fprintf(stderr, "%s: %ld frames of play wrote a save file\n", name, savingFrames_);
            state.SkipWithError("a save file was written in a frame of play");
        }
        // A frame of steady play that allocates fails the run; its figures stay in the report.
        if (allocatingFrames_ > 0) {
            bench::Fail();
            std::fprintf(stderr,
                         "%s: %ld of %ld frames after the warm-up allocated (worst %llu); "
                         "CRICKET_BENCH_ALLOC_TRACE=1 shows where\n",
                         name, allocatingFrames_, steadyFrames_, static_cast<unsigned long long>(worstAllocations_));
        }
    }

private:
    HeadlessApp& app_;
    std::array<std::string, 2> watched_;
    std::vector<double> cpu_;
    std::uint64_t steadyAllocations_ = 0, worstAllocations_ = 0;
    std::size_t bulletRequests_ = 0;
    long steadyFrames_ = 0, allocatingFrames_ = 0, savingFrames_ = 0;
};

// Taps to start each delivery and presses the right hit button while the ball is in the zone
// `aim` names; no press at all for Point::Zero, which knocks the stumps over.
class MatchBatter {
public:
    explicit MatchBatter(HeadlessApp& app) : app_(app) {}
    // Before each frame.
    void Play(Point aim) {
        if (StaticManager::isPaused == kWaitingForTap) {
            app_.Tap(kNeutralTap);
            pressed_ = false;
        }
        Ball* ball = StaticManager::gameManager->ball;
        if (!pressed_ && aim != Point::Zero && ball->point == aim && !ball->isHit)
            pressed_ = app_.Click(scenes::kRightHitButtonPath);
    }

private:
    HeadlessApp& app_;
    bool pressed_ = false;
};

void BM_GameSceneDeliveryFrames(benchmark::State& state) {
    bench::TempDir dir;
    HeadlessApp app(testing_support::QuietConfig(dir.path(), 11));
    scenes::RegisterGameScenes(app.engine().runtime());
    auto load = [&] {
        StaticManager::ResetToDefaults();
        StaticManager::selectedTeam = "Bayside Comets";
        app.LoadScene(scenes::kGameScene);
    };
    load();
    PlayFrames frames(app);
    MatchBatter batter(app);
    int deliveries = 0;
    for (auto _ : state) {
        if (StaticManager::isPaused == kMatchOver) load();
        if (StaticManager::isPaused == kWaitingForTap) ++deliveries;
        // Every other delivery is hit for four; the others knock the stumps over.
        batter.Play(deliveries % 2 == 0 ? Point::Four : Point::Zero);
        frames.Step(StaticManager::isPaused == kRunning, deliveries > kWarmUpDeliveries);
    }
    state.counters["deliveries"] = deliveries;
    frames.Report(state, "BM_GameSceneDeliveryFrames");
}
BENCHMARK(BM_GameSceneDeliveryFrames)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

// Challenges of every kind, half of them won (each win stores the progress file), played in turn.
constexpr std::array<int, 6> kChallengePlan{13, 3, 4, 0, 8, 31};
// The over played in each: 6, 4, 1, an out, 6, 4.
constexpr std::array<Point, 6> kChallengeOver{Point::Six, Point::Four, Point::One,
                                              Point::Zero, Point::Six, Point::Four};

void BM_ChallengesSceneDeliveryFrames(benchmark::State& state) {
    bench::TempDir dir;
    HeadlessApp app(testing_support::QuietConfig(dir.path(), 11));
    scenes::RegisterGameScenes(app.engine().runtime());
    int challenges = 0, wins = 0;
    // A fresh start each time, so the list is read back from the file the last win wrote.
    auto load = [&] {
        StaticManager::ResetToDefaults();
        StaticManager::selectedChallengeIndex = kChallengePlan[static_cast<size_t>(challenges) % kChallengePlan.size()];
        ++challenges;
        app.LoadScene(scenes::kChallengesScene);
    };
    load();
    PlayFrames frames(app);
    MatchBatter batter(app);
    int deliveries = 0;
    for (auto _ : state) {
        if (StaticManager::isPaused == kMatchOver) {
            wins += StaticManager::challengeManager->CheckTarget() == ChallengeManager::kWon;
            // The frame after the result, time stopped: the quiet moment the win is stored in.
            frames.Step(false, false);
            load();
        }
        const Point aim = kChallengeOver[static_cast<size_t>(StaticManager::numOfPlayedBalls) % kChallengeOver.size()];
        if (StaticManager::isPaused == kWaitingForTap) ++deliveries;
        batter.Play(aim);
        frames.Step(StaticManager::isPaused == kRunning, deliveries > kWarmUpDeliveries);
    }
    state.counters["deliveries"] = deliveries;
    state.counters["wins"] = wins;
    frames.Report(state, "BM_ChallengesSceneDeliveryFrames");
    // Every win reached the file, read back at the next load.
    const int stored = StaticManager::goldenIndexes ? StaticManager::goldenIndexes->Count() : 0;
    if (wins == 0 || stored != wins) {
        bench::Fail();
        std::fprintf(stderr, "BM_ChallengesSceneDeliveryFrames: %d wins, %d stored\n", wins, stored);
    }
}
BENCHMARK(BM_ChallengesSceneDeliveryFrames)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

// The nets' controls in turn: the pitcher after a colour or again, the machine, the lob.
enum class NetBall { Green, Orange, Red, Again, Machine, Lob };
constexpr std::array<NetBall, 6> kNetBalls{NetBall::Green, NetBall::Again,   NetBall::Orange,
                                           NetBall::Red,   NetBall::Machine, NetBall::Lob};
// How long a lob takes from its control to the end of the batter's swing at it.
constexpr int kLobFrames = 60 * 4;

void BM_PracticeSceneDeliveryFrames(benchmark::State& state) {
    bench::TempDir dir;
    HeadlessApp app(testing_support::QuietConfig(dir.path(), 11));
    scenes::RegisterGameScenes(app.engine().runtime());
    StaticManager::ResetToDefaults();
    app.LoadScene(scenes::kPracticeScene);
    auto* practice = app.scene().FindPath("Practice")->GetComponent<PracticeManager>();
    SceneObject* hand = practice->ball->object().parent();
    SceneObject* machineHolder = practice->machineBall->object().parent();
    PlayFrames frames(app);
    // Nothing stops time in the nets: every frame is one of play, each ball a delivery from its
    // control to its return.
    int balls = 0, releasesBefore = 0, framesLeft = 0;
    bool waiting = false, left = false;
    NetBall current = NetBall::Green;
    for (auto _ : state) {
        Input& input = app.engine().input();
        if (!waiting) {
            current = kNetBalls[static_cast<size_t>(balls) % kNetBalls.size()];
            ++balls;
            waiting = true;
            left = false;
            releasesBefore = practice->releases;
            framesLeft = kLobFrames;
            switch (current) {
                case NetBall::Green: app.Click(std::string(scenes::kPracticeColoursPath) + "Green"); break;
                case NetBall::Orange: app.Click(std::string(scenes::kPracticeColoursPath) + "Orange"); break;
                case NetBall::Red: app.Click(std::string(scenes::kPracticeColoursPath) + "Red"); break;
                case NetBall::Again: app.Click(scenes::kPracticeAgainPath); break;
                case NetBall::Machine: input.QueueKeyDown(Key::Space); break;
                case NetBall::Lob: app.Click(scenes::kPracticeLobPath); break;
            }
        } else if (current == NetBall::Machine) {
            input.QueueKeyUp(Key::Space);
        }
        frames.Step(true, balls > static_cast<int>(kNetBalls.size()));
        switch (current) {
            case NetBall::Machine:
                left = left || practice->machineBall->object().parent() != machineHolder;
                waiting = !left || practice->machineBall->object().parent() != machineHolder;
                break;
            case NetBall::Lob: waiting = --framesLeft > 0; break;
            default:
                left = left || practice->releases > releasesBefore;
                waiting = !left || practice->ball->object().parent() != hand;
        }
    }
    state.counters["balls"] = balls;
    frames.Report(state, "BM_PracticeSceneDeliveryFrames");
}
BENCHMARK(BM_PracticeSceneDeliveryFrames)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

}  // namespace
