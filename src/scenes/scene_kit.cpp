/*
 * Turns plain values into scene objects with their components attached. The ball and the boxes are
 * drawn through AddMesh, while labels, panels and buttons start from UiNode, whose rectangle can
 * come from one of the four RectDef helpers. A call hands back the object or component that its
 * caller may go on to adjust, and nothing is remembered between calls.
 */
#include "scenes/scene_kit.h"

#include "scenes/match_layout.h"

using namespace engine;

namespace scenes {

// The mesh takes a full size and the collider a radius, so both derive from the same constant and
// the ball bounces where it is drawn. The position is relative to the parent, if there is one.
Rigidbody* BuildBall(Scene& scene, const BallDef& def) {
    SceneObject* obj = scene.CreateObject(def.name, def.parent);
    obj->SetTag("ball");
    obj->SetLocalPosition(def.localPosition);
    AddMesh(obj, MeshKind::Sphere, Vec3(layout::kBallRadius * 2), def.color);
    ColliderDef shape;
    shape.shape = ShapeType::Sphere;
    shape.radius = layout::kBallRadius;
    shape.restitution = 0.5f;
    obj->AddComponent<Collider>(shape);
    RigidbodyDef body;
    body.mass = layout::kBallMass;
    body.isKinematic = def.kinematic;
    body.continuous = true;
    Rigidbody* rb = obj->AddComponent<Rigidbody>(body);
    TrailDef trail;
    trail.lifetime = 0.25f;
    trail.width = 0.3f;
    trail.color = Color{1, 1, 1, 0.6f};
    // The trail is attached either way and only its emission follows the flag, so a ball built
    // without one can start trailing later.
    obj->AddComponent<TrailRenderer>(trail)->emitting = def.trailEmitting;
    return rb;
}

MeshRenderer* AddMesh(SceneObject* obj, MeshKind mesh, Vec3 size, Color color) {
    MeshRendererDef look;
    look.mesh = mesh;
    look.size = size;
    look.color = color;
    return obj->AddComponent<MeshRenderer>(look);
}

SceneObject* Box(Scene& scene, const std::string& name, Vec3 center, Vec3 size, Color color, bool solid,
                 SceneObject* parent) {
    SceneObject* obj = scene.CreateObject(name, parent);
    obj->SetPosition(center);
    AddMesh(obj, MeshKind::Box, size, color);
    if (solid) {
        ColliderDef def;
        def.shape = ShapeType::Box;
        // Half extents reach from the centre: a box 4 wide gets 2 on each side, matching the mesh,
        // which takes the full size.
        def.halfExtents = size * 0.5f;
        def.restitution = 0.4f;
        def.friction = 0.6f;
        obj->AddComponent<Collider>(def);
    }
    return obj;
}

SceneObject* TriggerBox(Scene& scene, const std::string& name, const std::string& tag, Vec3 center, Vec3 size,
                        SceneObject* parent) {
    SceneObject* obj = scene.CreateObject(name, parent);
    obj->SetTag(tag);
    obj->SetPosition(center);
    ColliderDef def;
    def.shape = ShapeType::Box;
    def.halfExtents = size * 0.5f;
    def.isTrigger = true;
    obj->AddComponent<Collider>(def);
    return obj;
}

SceneObject* UiNode(Scene& scene, const std::string& name, SceneObject* parent, RectDef rect) {
    SceneObject* obj = scene.CreateObject(name, parent);
    obj->AddComponent<RectTransform>(rect);
    return obj;
}

// One fraction serves as both anchors and the pivot, so {1, 1} lays the rectangle's bottom right
// corner on the parent's, and a negative offset then moves it inwards.
RectDef Anchored(Vec2 anchor, Vec2 offset, Vec2 size) {
    RectDef r;
    r.anchorMin = r.anchorMax = r.pivot = anchor;
    r.offset = offset;
    r.size = size;
    return r;
}

RectDef Stretch() {
    RectDef r;
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
    r.pivot = {0.5f, 0.5f};
    // Between anchors at opposite corners, size is what is added to the parent's own, so zero fits
    // it exactly.
    r.size = {0, 0};
    return r;
}

// Only the horizontal anchors are apart: the width follows the parent, while the height is the
// reference height itself.
RectDef MiddleBand() {
    RectDef r;
    r.anchorMin = {0, 0.5f};
    r.anchorMax = {1, 0.5f};
    r.pivot = {0.5f, 0.5f};
    r.size = {0, kReferenceHeight};
    return r;
}

RectDef OverWholeScreen() {
    // Stretch keeps it centred on the parent, so half of the extra size falls on each side: two
    // reference widths left and right, two heights above and below.
    RectDef r = Stretch();
    // Past every edge of any window: the reference layout's height is the least a screen has.
    r.size = {4 * kReferenceWidth, 4 * kReferenceHeight};
    return r;
}

Text* Label(Scene& scene, const std::string& name, SceneObject* parent, RectDef rect, const std::string& text,
            float fontSize, Color color, TextAlign align) {
    SceneObject* obj = UiNode(scene, name, parent, rect);
    Text* label = obj->AddComponent<Text>(text, fontSize);
    label->SetColor(color);
    label->SetAlign(align);
    return label;
}

Image* Panel(Scene& scene, const std::string& name, SceneObject* parent, RectDef rect, Color color) {
    SceneObject* obj = UiNode(scene, name, parent, rect);
    return obj->AddComponent<Image>(color);
}

Button* ButtonNode(Scene& scene, const std::string& name, SceneObject* parent, RectDef rect,
                   const std::string& caption, Color color, float fontSize) {
    SceneObject* obj = UiNode(scene, name, parent, rect);
    obj->AddComponent<Image>(color);
    Button* button = obj->AddComponent<Button>();
    // The caption is a child filling the button. It takes Label's default white, centred text, as
    // only the size is passed on.
    Label(scene, "Caption", obj, Stretch(), caption, fontSize);
    return button;
}

}  // namespace scenes
