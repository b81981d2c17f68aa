#include "platform/ui.h"

namespace engine {

namespace {

const RectTransform* NearestAncestorRect(const SceneObject& object) {
    for (const SceneObject* o = object.parent(); o; o = o->parent())
        if (auto* rect = o->GetComponent<RectTransform>()) return rect;
    return nullptr;
}

}  // namespace

Rect RectTransform::ScreenRect() const {
    // Objects without a rectangle between widgets group them without moving them, so the
    // nearest ancestor that has one is the frame; with none, the whole screen is.
    const RectTransform* frame = NearestAncestorRect(object());
    Rect parent;
    if (frame) {
        parent = frame->ScreenRect();
    } else {
        const UiSystem* ui = object().context().ui;
        const Vec2 screen = ui ? ui->screenSize() : Vec2{kReferenceWidth, kReferenceHeight};
        parent = {0.0f, 0.0f, screen.x, screen.y};
    }
    Vec2 parentOrigin{parent.x, parent.y};
    Vec2 parentSize{parent.width, parent.height};

    Vec2 anchorMin = parentOrigin + def_.anchorMin * parentSize;
    Vec2 anchorMax = parentOrigin + def_.anchorMax * parentSize;
    // Stretched anchors span the distance between them, and `size` grows or shrinks that span.
    Vec2 size = (anchorMax - anchorMin) + def_.size;
    // The offset runs from the anchor point to the pivot; between split anchors that point sits
    // where the pivot falls along the span, so a stretched rectangle with no offset fills it.
    Vec2 anchorPoint = anchorMin + (anchorMax - anchorMin) * def_.pivot;
    Vec2 topLeft = anchorPoint + def_.offset - def_.pivot * size;
    return {topLeft.x, topLeft.y, size.x, size.y};
}

}  // namespace engine
