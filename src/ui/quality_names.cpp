/*
 * Rewrites the stepper's options when the renderer's scene scale cap differs from the last one
 * shown. That starts at 1, so an uncapped scene keeps its existing options.
 */
#include "ui/quality_names.h"

#include <cmath>

#include "platform/render.h"

std::vector<std::string> QualityNames::Names(float sceneScaleCap) {
    const int percent = static_cast<int>(std::lround(sceneScaleCap * 100.0f));
    const std::string suffix = percent < 100 ? " " + std::to_string(percent) + "%" : "";
    return {"LOW" + suffix, "MEDIUM" + suffix, "HIGH" + suffix};
}

void QualityNames::Update() {
    const float cap = render().sceneScaleCap();
    if (!stepper || cap == shown_) return;
    shown_ = cap;
    stepper->SetOptions(Names(cap));
}
