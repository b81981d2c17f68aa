#pragma once
// Lays chosen widgets one way on a landscape screen and another on a portrait one (taller than
// wide), so a phone or tablet held upright gets menus made for it: buttons in a column, the
// challenge tiles three across, rather than a landscape strip across its middle.
#include <optional>
#include <vector>

#include "platform/scene.h"
#include "platform/ui.h"

class ScreenShapeLayout : public engine::Behaviour {
public:
    struct Placement {
        engine::RectTransform* rect = nullptr;
        engine::RectDef landscape;
        engine::RectDef portrait;
    };
    // Takes `rect`'s rectangle as it is now for landscape and `portrait` for an upright screen.
    void Add(engine::RectTransform* rect, const engine::RectDef& portrait);

    void Start() override;
    // Follows the window: a resize or a turn of the device lays the widgets out again.
    void Update() override;

    static bool IsPortrait(engine::Vec2 screen) { return screen.y > screen.x; }

private:
    void Apply();

    std::vector<Placement> placements_;
    std::optional<bool> portrait_;
};
