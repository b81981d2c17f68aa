#include "engine/ui/ui_system_impl.h"

#include <algorithm>
#include <unordered_map>

namespace engine {

namespace {

// Position of every object in draw order: depth first, parents before their children, roots
// in creation order and children in child order. Later ones are drawn over earlier ones.
void NumberInDrawOrder(const SceneObject* object, std::unordered_map<const SceneObject*, int>& order) {
    order.emplace(object, static_cast<int>(order.size()));
    for (const SceneObject* child : object->children()) NumberInDrawOrder(child, order);
}

bool CatchesAt(const Selectable* widget, Vec2 point) {
    if (!widget->IsActiveAndEnabled()) return false;
    auto* rect = widget->object().GetComponent<RectTransform>();
    return rect && rect->ScreenRect().Contains(point);
}

int ComponentIndex(const Selectable* widget) {
    const auto& components = widget->object().components();
    for (size_t i = 0; i < components.size(); ++i)
        if (components[i].get() == widget) return static_cast<int>(i);
    return 0;
}

}  // namespace

void UiSystemImpl::Add(Selectable* widget) {
    if (std::find(widgets_.begin(), widgets_.end(), widget) == widgets_.end()) widgets_.push_back(widget);
    hitScratch_.reserve(widgets_.size());
}

void UiSystemImpl::Remove(Selectable* widget) {
    widgets_.erase(std::remove(widgets_.begin(), widgets_.end(), widget), widgets_.end());
    if (dragged_ == widget) dragged_ = nullptr;
}

Selectable* UiSystemImpl::PointerDown(Vec2 point) {
    Selectable* widget = WidgetAt(point);
    // A widget that is not interactable still sits on top and swallows the press.
    dragged_ = nullptr;
    if (widget && widget->interactable()) {
        dragged_ = widget;
        dragPoint_ = point;
        widget->Press(point);
    } else if (widget) {
        widget->RefusePress(point);
    }
    return widget;
}

void UiSystemImpl::PointerHeld(Vec2 point, bool held) {
    if (!held) {
        dragged_ = nullptr;
        return;
    }
    if (!dragged_ || (point.x == dragPoint_.x && point.y == dragPoint_.y)) return;
    dragPoint_ = point;
    if (dragged_->IsActiveAndEnabled() && dragged_->interactable()) dragged_->Drag(point);
}

void UiSystemImpl::OpenWidgets(std::vector<const Selectable*>& out) const {
    out.clear();
    for (const Selectable* w : widgets_)
        // Only the topmost widget at its own centre: a control under a modal panel is not open.
        if (w->IsActiveAndEnabled() && w->interactable() && w->object().GetComponent<RectTransform>() &&
            WidgetAt(w->object().GetComponent<RectTransform>()->ScreenRect().Center()) == w)
            out.push_back(w);
}

Selectable* UiSystemImpl::WidgetAt(Vec2 point) const {
    std::vector<Selectable*>& hits = hitScratch_;
    hits.clear();
    for (Selectable* w : widgets_)
        if (CatchesAt(w, point)) hits.push_back(w);
    if (hits.size() <= 1) return hits.empty() ? nullptr : hits.front();

    std::unordered_map<const SceneObject*, int> order;
    for (const SceneObject* root : hits.front()->object().scene().Roots()) NumberInDrawOrder(root, order);
    auto drawKey = [&order](const Selectable* w) {
        auto it = order.find(&w->object());
        return std::make_pair(it == order.end() ? -1 : it->second, ComponentIndex(w));
    };
    return *std::max_element(hits.begin(), hits.end(), [&drawKey](const Selectable* a, const Selectable* b) {
        return drawKey(a) < drawKey(b);
    });
}

}  // namespace engine
