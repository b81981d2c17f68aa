/*
 * Moves each quality level through a settling phase and a measuring phase, driven by the caller's
 * timestamps; a negative start time marks a phase not yet begun.
 */
#include "engine/backends/quality_probe.h"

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
    // The frame that opened the measurement was not counted, so this counts intervals: 60 over
    // 1000 ms average 16.7.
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

}  // namespace engine
