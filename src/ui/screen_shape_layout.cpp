/*
 * Keeps two rectangles for each widget and copies the fitting one over the live one when the
 * screen changes between upright and landscape.
 */
#include "ui/screen_shape_layout.h"

using namespace engine;

void ScreenShapeLayout::Add(RectTransform* rect, const RectDef& portrait) {
    if (rect) placements_.push_back({rect, rect->def(), portrait});
}

void ScreenShapeLayout::Start() { Apply(); }

void ScreenShapeLayout::Update() { Apply(); }

void ScreenShapeLayout::Apply() {
    const UiSystem* ui = context().ui;
    const bool portrait = ui && IsPortrait(ui->screenSize());
    // portrait_ is empty until the first pass, so that one always lays out; a widget added later
    // waits for the next change of shape.
    if (portrait_ == portrait) return;
    portrait_ = portrait;
    for (const Placement& p : placements_) p.rect->def() = portrait ? p.portrait : p.landscape;
}
