// World transforms as a frame uses them in the real "Game" scene: the animator turns every joint
// of the figures, then the renderer reads every object's world matrix and a few positions twice.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_support.h"
#include "core/static_manager.h"
#include "engine/backends/headless/headless_app.h"
#include "scenes/scenes.h"

using namespace engine;

namespace {

bool IsJointOf(const SceneObject* object, const char* figure) {
    for (const SceneObject* o = object->parent(); o; o = o->parent())
        if (!o->parent()) return o->name() == figure;
    return false;
}

void BM_GameSceneTransformReads(benchmark::State& state) {
    bench::TempDir dir;
    HeadlessApp app(testing_support::QuietConfig(dir.path(), 11));
    scenes::RegisterGameScenes(*app.context().scenes);
    StaticManager::ResetToDefaults();
    StaticManager::selectedTeam = "Bayside Comets";
    app.LoadScene(scenes::kGameScene);
    std::vector<SceneObject*> joints, all;
    for (auto& o : app.scene().objects()) {
        all.push_back(o.get());
        if (IsJointOf(o.get(), "Batter") || IsJointOf(o.get(), "Bowler")) joints.push_back(o.get());
    }
    float angle = 0.0f;
    float sink = 0.0f;
    for (auto _ : state) {
        angle += 0.5f;
        for (SceneObject* joint : joints) joint->SetLocalEulerAngles({angle, 0.0f, 0.0f});
        for (SceneObject* o : all) sink += o->localToWorld()[3].y;
        for (int pass = 0; pass < 2; ++pass)
            for (SceneObject* joint : joints) sink += joint->position().x + joint->rotation().w;
    }
    benchmark::DoNotOptimize(sink);
    state.counters["objects"] = static_cast<double>(all.size());
    state.counters["joints"] = static_cast<double>(joints.size());
}
BENCHMARK(BM_GameSceneTransformReads)->Unit(benchmark::kMicrosecond);

}  // namespace
