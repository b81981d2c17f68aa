#pragma once
#include <vector>

#include "platform/ui.h"

namespace engine {

class UiSystemImpl : public UiSystem {
public:
    void Add(Selectable* widget);
    void Remove(Selectable* widget);
    Selectable* PointerDown(Vec2 point) override;
    Selectable* WidgetAt(Vec2 point) const override;
    void PointerHeld(Vec2 point, bool held) override;
    void OpenWidgets(std::vector<const Selectable*>& out) const override;

private:
    std::vector<Selectable*> widgets_;
    // The interactable widget the held pointer pressed, and where it last was.
    Selectable* dragged_ = nullptr;
    Vec2 dragPoint_{0.0f};
    // The widgets under a press, kept between presses so finding them does not allocate.
    mutable std::vector<Selectable*> hitScratch_;
};

}  // namespace engine
