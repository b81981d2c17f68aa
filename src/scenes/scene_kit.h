#pragma once
// Small helpers the scene builders share: boxes with colliders, UI nodes with a rectangle.
#include <functional>
#include <string>

#include "platform/physics.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace scenes {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

// Draws `obj` as a mesh of this kind, full size along its axes and colour.
engine::MeshRenderer* AddMesh(engine::SceneObject* obj, engine::MeshKind mesh, Vec3 size, Color color);

// A visible box; with `solid` it also gets a static box collider of the same size.
engine::SceneObject* Box(engine::Scene& scene, const std::string& name, Vec3 center, Vec3 size, Color color,
                         bool solid, engine::SceneObject* parent = nullptr);

// An invisible trigger box, tagged.
engine::SceneObject* TriggerBox(engine::Scene& scene, const std::string& name, const std::string& tag, Vec3 center,
                                Vec3 size, engine::SceneObject* parent = nullptr);

// A cricket ball, the same in the match and the nets: a sphere tagged "ball" with its collider, a
// body with continuous collision (a fast ball must not skip a volume) and its trail.
struct BallDef {
    std::string name = "Ball";
    engine::SceneObject* parent = nullptr;
    Vec3 localPosition{0.0f};
    Color color{0.75f, 0.08f, 0.1f, 1};
    // In the hand until the release lets it go.
    bool kinematic = false;
    bool trailEmitting = true;
};
engine::Rigidbody* BuildBall(engine::Scene& scene, const BallDef& def);

// A UI node: a scene object with a rectangle.
engine::SceneObject* UiNode(engine::Scene& scene, const std::string& name, engine::SceneObject* parent,
                            engine::RectDef rect);
// Anchored at a fraction of the parent (0,0 top left) with the pivot at the same fraction.
engine::RectDef Anchored(Vec2 anchor, Vec2 offset, Vec2 size);
// Fills the parent.
engine::RectDef Stretch();
// Across the whole screen, the reference layout's height, in the middle: on a 16:9 or wider screen
// the whole screen, on a taller one (a tablet, a phone upright) the menus stand centred in it
// rather than along its top, with the 3D scene around them.
engine::RectDef MiddleBand();
// Over the whole screen from anywhere inside it: a modal's veil.
engine::RectDef OverWholeScreen();

engine::Text* Label(engine::Scene& scene, const std::string& name, engine::SceneObject* parent, engine::RectDef rect,
                    const std::string& text, float fontSize, Color color = {1, 1, 1, 1},
                    engine::TextAlign align = engine::TextAlign::Center);
engine::Image* Panel(engine::Scene& scene, const std::string& name, engine::SceneObject* parent, engine::RectDef rect,
                     Color color);
engine::Button* ButtonNode(engine::Scene& scene, const std::string& name, engine::SceneObject* parent,
                           engine::RectDef rect, const std::string& caption, Color color, float fontSize = 44.0f);

// Binds a figure's animation events to operations elsewhere in the scene, the way an editor binds
// an event to another object's method: put it on the animator's object and bind each event name.
class EventBinding : public engine::Behaviour {
public:
    void Bind(const std::string& method, std::function<void()> call) { DeclareFunction(method, std::move(call)); }
};

// A thumb: every control is at least this tall and wide, in reference pixels. The layout is
// scaled to the screen's height, so this is 44 CSS pixels on a phone held sideways with the
// browser's bars left 320 high, and 48 on one 390 high.
constexpr float kThumb = 149.0f;
// No text is smaller: 12 CSS pixels, a phone's own small print, on a screen 320 high.
constexpr float kSmallestText = 41.0f;

// Palette shared by the screens.
namespace palette {
constexpr Color kPanel{0.05f, 0.09f, 0.18f, 0.82f};
constexpr Color kPanelLight{0.12f, 0.2f, 0.36f, 0.9f};
// For a panel over other controls, which must not show through it.
constexpr Color kPanelOpaque{0.05f, 0.09f, 0.18f, 1.0f};
constexpr Color kAccent{0.98f, 0.76f, 0.18f, 1.0f};
constexpr Color kText{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kMuted{0.75f, 0.8f, 0.9f, 1.0f};
constexpr Color kButton{0.13f, 0.55f, 0.3f, 1.0f};
constexpr Color kButtonAlt{0.75f, 0.22f, 0.2f, 1.0f};
}  // namespace palette

}  // namespace scenes
