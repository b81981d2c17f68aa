#include "engine/backends/quality_probe.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/prefs/prefs_store.h"
#include "engine/runtime/runtime.h"

namespace engine {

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
    ++frames_;
    const double elapsed = nowMs - measureStart_;
    if (elapsed < def_.measureMs) return;
    lastMeanMs_ = elapsed / frames_;
    if (lastMeanMs_ <= def_.budgetMs && level_ < def_.topLevel) {
        ++level_;
        Restart();
        return;
    }
    // Only a level above the first can miss after a lower one held.
    if (lastMeanMs_ > def_.budgetMs && level_ > 0) --level_;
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
    engine_.context().render->SetQualityLevel(probe_->level());
    if (!probe_->done()) return;
    const char* names[] = {"LOW", "MEDIUM", "HIGH"};
    engine_.log().Info(std::string("graphics quality ") + names[std::clamp(probe_->level(), 0, 2)] + " picked (" +
                       std::to_string(probe_->lastMeanMs()) + " ms a frame)");
    engine_.prefs().SetInt("Quality", probe_->level());
    probe_.reset();
}

}  // namespace engine
