// Whole quick matches through the real "Game" scene, with the figures' poses deferred until read
// and with every pose written at once: the held ball and every joint of every figure read the
// same bits either way, and the poses nothing reads in a headless match are left unwritten.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/ball.h"
#include "core/game_manager.h"
#include "core/static_manager.h"
#include "engine/animation/animation_system.h"
#include "platform/animation.h"
#include "platform/scene.h"
#include "scenes/match_layout.h"
#include "sim/quick_match_sim.h"
#include "test_support.h"

using namespace engine;

namespace {

void Mix(std::uint64_t& hash, const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
}

// Every object of a figure, depth first: where it is, how it is turned, its matrix.
void MixSubtree(std::uint64_t& hash, const SceneObject& o) {
    const Vec3 p = o.position(), lp = o.localPosition();
    const Quat r = o.rotation(), lr = o.localRotation();
    const Mat4 m = o.localToWorld();
    Mix(hash, &p, sizeof p);
    Mix(hash, &lp, sizeof lp);
    Mix(hash, &r, sizeof r);
    Mix(hash, &lr, sizeof lr);
    Mix(hash, &m, sizeof m);
    for (const SceneObject* c : o.children()) MixSubtree(hash, *c);
}

struct Watched {
    std::vector<Vec3> ball;
    std::vector<std::uint64_t> figures;
    long frames = 0;
    // Frames that ended with every fielder's pose still unwritten.
    long fieldersUnposed = 0;
    std::string result;
};

// The figures are read every `stride` frames only, so deferred poses wait in between.
Watched Watch(const char* bot, unsigned seed, bool defer, int stride) {
    testing_support::TempDir dir;
    QuickMatchOptions options;
    options.bot = bot;
    options.seed = seed;
    options.dataDir = dir.path();
    Watched w;
    options.afterFrame = [&] {
        SceneObject& ball = StaticManager::gameManager->ball->object();
        Scene& scene = ball.scene();
        // From the first frame's end: the scene is built inside the match run.
        if (++w.frames == 1) ball.context().animation->SetDeferPoses(defer);
        const SceneObject* fielders = scene.FindByName(scenes::layout::kFieldersName);
        bool unposed = w.frames > 1 && fielders && fielders->childCount() > 0;
        for (int i = 0; unposed && i < fielders->childCount(); ++i)
            unposed = fielders->Child(i)->GetComponent<Animator>()->posePending();
        w.fieldersUnposed += unposed;
        w.ball.push_back(ball.position());
        if (w.frames % stride != 0) return;
        std::uint64_t hash = 14695981039346656037ull;
        for (const char* name : {"Bowler", "Batter", "Keeper", scenes::layout::kFieldersName})
            if (const SceneObject* figure = scene.FindByName(name)) MixSubtree(hash, *figure);
        w.figures.push_back(hash);
    };
    std::string error;
    auto result = RunQuickMatch(options, error);
    EXPECT_TRUE(result) << error;
    if (result) w.result = QuickMatchJson(*result);
    return w;
}

TEST(DeferredPoseMatch, FiguresAndTheHeldBallReadAsIfPosedAtOnce) {
    struct Case {
        const char* bot;
        unsigned seed;
        int stride;
    };
    for (const Case& k : {Case{"random", 1, 29}, Case{"aim:6", 3, 7}, Case{"never", 2, 101}}) {
        SCOPED_TRACE(std::string(k.bot) + " seed " + std::to_string(k.seed));
        const Watched eager = Watch(k.bot, k.seed, false, k.stride);
        const Watched deferred = Watch(k.bot, k.seed, true, k.stride);
        EXPECT_EQ(deferred.result, eager.result);
        ASSERT_EQ(deferred.ball.size(), eager.ball.size());
        for (size_t i = 0; i < eager.ball.size(); ++i) {
            ASSERT_EQ(deferred.ball[i], eager.ball[i]) << "frame " << i + 1;
        }
        ASSERT_EQ(deferred.figures.size(), eager.figures.size());
        for (size_t i = 0; i < eager.figures.size(); ++i) {
            ASSERT_EQ(deferred.figures[i], eager.figures[i]) << "frame " << (i + 1) * k.stride;
        }
        // Nothing in a headless match looks at the fielders' joints but the return throw.
        EXPECT_EQ(eager.fieldersUnposed, 0);
        EXPECT_GT(deferred.fieldersUnposed, deferred.frames * 9 / 10);
    }
}

}  // namespace
