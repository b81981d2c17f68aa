/*
 * Times drawn frames to settle on a quality level, then stores the pick. FirstRunQuality hands
 * frames to its QualityProbe only while one of the listed scenes is active, and puts the probe's
 * level on the render state after each of them. Once the probe is done, the level is split into a
 * quality setting and, below level 0, a scene scale in percent.
 */
#include "engine/backends/quality_probe.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/prefs/prefs_store.h"
#include "engine/runtime/runtime.h"
#include "platform/render.h"

namespace engine {

namespace {
// In percent of the screen's resolution, for levels -1 and -2.
constexpr int kScalePercents[] = {50, 33};
}  // namespace

float SceneScaleOfLevel(int level) {
    if (level >= 0) return 1.0f;
    // Level -1 reads index 0 (0.5) and -2 index 1 (0.33); anything lower counts as -2, which keeps
    // the index inside the table.
    return static_cast<float>(kScalePercents[std::min(-level, -kLowestProbeLevel) - 1]) / 100.0f;
}

void ApplyProbeLevel(RenderState& render, int level) {
    render.SetQualityLevel(std::max(level, 0));
    render.SetSceneScaleCap(SceneScaleOfLevel(level));
}

float StoredSceneScale(const Prefs& prefs) {
    const int percent = prefs.GetInt(kSceneScaleKey, 100);
    for (int known : kScalePercents)
        if (percent == known) return static_cast<float>(percent) / 100.0f;
    return 1.0f;
}

// Keeps level_, so an interruption repeats only the current level's measurement.
void QualityProbe::Restart() {
    stageStart_ = -1.0;
    measureStart_ = -1.0;
    frames_ = 0;
}

void QualityProbe::Frame(double nowMs) {
    if (done_) return;
    if (stageStart_ < 0.0) {
        stageStart_ = nowMs;
        return;
    }
    if (nowMs - stageStart_ < def_.settleMs) return;
    if (measureStart_ < 0.0) {
        measureStart_ = nowMs;
        return;
    }
    // The frame that set measureStart_ is not counted, so this counts intervals: at 17 ms each,
    // the 59th reaches 1003 ms and the mean is 17.
    ++frames_;
    const double elapsed = nowMs - measureStart_;
    if (elapsed < def_.measureMs) return;
    lastMeanMs_ = elapsed / frames_;
    const bool held = lastMeanMs_ <= def_.budgetMs;
    // Up from the first level while each holds; down from it while each misses.
    if (held ? level_ >= 0 && level_ < def_.topLevel : level_ <= 0 && level_ > def_.bottomLevel) {
        // A miss at 0 tries -1; a hold there ends the probe, since climbing needs level 0 or more.
        level_ += held ? 1 : -1;
        Restart();
        return;
    }
    // A level above the first that misses gives way to the one below, which held.
    if (!held && level_ > 0) --level_;
    done_ = true;
}

FirstRunQuality::FirstRunQuality(Engine& engine, QualityProbeDef def, std::vector<std::string> probedScenes)
    : engine_(engine), scenes_(std::move(probedScenes)) {
    if (!engine_.prefs().HasKey("Quality")) probe_ = std::make_unique<QualityProbe>(def);
}

void FirstRunQuality::Frame(double nowMs) {
    if (!probe_) return;
    if (engine_.prefs().HasKey("Quality")) {
        // The player chose in the settings meanwhile.
        probe_.reset();
        return;
    }
    const std::string& scene = engine_.runtime().ActiveSceneName();
    if (std::find(scenes_.begin(), scenes_.end(), scene) == scenes_.end()) {
        probe_->Restart();
        return;
    }
    probe_->Frame(nowMs);
    const int level = probe_->level();
    // Comes before the done check so that a final step back down is applied too.
    ApplyProbeLevel(*engine_.context().render, level);
    if (!probe_->done()) return;
    const char* names[] = {"LOW", "MEDIUM", "HIGH"};
    // Rounded because StoredSceneScale accepts only an exact table value.
    const int percent = static_cast<int>(std::lround(SceneScaleOfLevel(level) * 100.0f));
    engine_.log().Info(std::string("graphics quality ") + names[std::clamp(level, 0, 2)] +
                       (percent < 100 ? ", the scene at " + std::to_string(percent) + "%," : std::string()) +
                       " picked (" + std::to_string(probe_->lastMeanMs()) + " ms a frame)");
    if (percent < 100) engine_.prefs().SetInt(kSceneScaleKey, percent);
    engine_.prefs().SetInt("Quality", std::max(level, 0));
    probe_.reset();
}

}  // namespace engine
