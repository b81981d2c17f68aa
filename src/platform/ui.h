#pragma once
// A retained widget tree of scene objects. Layout is in a reference resolution of 1920x1080
// with the origin at the top left and y growing downward; the window scales it to fit, and a
// window wider or taller than 16:9 lengthens the screen's longer side (see UiSystem::screenSize).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene.h"

namespace engine {

constexpr float kReferenceWidth = 1920.0f;
constexpr float kReferenceHeight = 1080.0f;

struct Rect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

// Placement inside the parent's rectangle: anchors as fractions of the parent (0,0 top left),
// the pivot as a fraction of this rectangle, `offset` from the anchor point to the pivot.
// With anchorMin != anchorMax the rectangle stretches and `size` is added to the stretched span.
struct RectDef {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 offset{0.0f, 0.0f};
    Vec2 size{100.0f, 100.0f};
};

class RectTransform : public Component {
public:
    explicit RectTransform(RectDef def = {}) : def_(def) {}
    RectDef& def() { return def_; }
    const RectDef& def() const { return def_; }
    // Rectangle in reference pixels, through the parents' rectangles up to the screen.
    Rect ScreenRect() const;

private:
    RectDef def_;
};

enum class TextAlign { Left, Center, Right };

class Text : public Component {
public:
    explicit Text(std::string text = "", float fontSize = 36.0f)
        : text_(std::move(text)), fontSize_(fontSize) {
        // Room for a name or a score from the start: labels are mostly first written in play.
        text_.reserve(kReservedLength);
    }
    static constexpr std::size_t kReservedLength = 31;
    const std::string& text() const { return text_; }
    // Written in place: a label keeps its storage, so a HUD update in play does not allocate.
    void SetText(std::string_view text) {
        if (text_ != text) text_.assign(text.data(), text.size());
    }
    // Room for texts up to `length` bytes, taken at load for a label first written in play.
    void ReserveText(std::size_t length) { text_.reserve(length); }
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    float fontSize() const { return fontSize_; }
    void SetFontSize(float size) { fontSize_ = size; }
    TextAlign align() const { return align_; }
    void SetAlign(TextAlign a) { align_ = a; }

protected:
    void OnAttach() override;
    void OnDetach() override;

private:
    std::string text_;
    float fontSize_;
    Color color_{1.0f, 1.0f, 1.0f, 1.0f};
    TextAlign align_ = TextAlign::Center;
};

class Image : public Component {
public:
    explicit Image(Color color = {}) : color_(color) {}
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    const std::string& sprite() const { return sprite_; }
    void SetSprite(std::string sprite) { sprite_ = std::move(sprite); }

protected:
    void OnAttach() override;
    void OnDetach() override;

private:
    Color color_;
    std::string sprite_;
};

// Widgets that take the pointer. The topmost active one under a press gets it; a widget that is
// not interactable still catches the press and does nothing.
class Selectable : public Component {
public:
    bool interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    // A press at `point` (reference pixels) inside this widget.
    virtual void Press(Vec2 point) = 0;
    // A press while it is not interactable: nothing, unless the widget can say why it is shut.
    virtual void RefusePress(Vec2 /*point*/) {}
    // The pointer that pressed this widget, still held, is at `point`: a slider follows it.
    virtual void Drag(Vec2 /*point*/) {}

protected:
    void OnAttach() override;
    void OnDetach() override;

private:
    bool interactable_ = true;
};

class Button : public Selectable {
public:
    std::function<void()> onClick;
    // Called for a press while the button is not interactable, so a locked control can answer.
    std::function<void()> onRefused;
    void Press(Vec2 point) override;
    void RefusePress(Vec2 point) override;
};

struct SliderDef {
    float minValue = 0.0f;
    float maxValue = 1.0f;
    float value = 0.0f;
};

class Slider : public Selectable {
public:
    explicit Slider(SliderDef def = {}) : min_(def.minValue), max_(def.maxValue), value_(def.value) {}
    float value() const { return value_; }
    // Clamps to [min, max] and notifies onValueChanged when the value changes.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    std::function<void(float)> onValueChanged;
    // Sets the value from the horizontal position of the press, and of the drag after it.
    void Press(Vec2 point) override;
    void Drag(Vec2 point) override;

private:
    float min_, max_, value_;
};

class Dropdown : public Selectable {
public:
    explicit Dropdown(std::vector<std::string> options = {}, int value = 0)
        : options_(std::move(options)), value_(value) {}
    const std::vector<std::string>& options() const { return options_; }
    // New names for the options; the value is kept, within the new ones.
    void SetOptions(std::vector<std::string> options);
    int value() const { return value_; }
    // Clamps to the options and notifies onValueChanged when the value changes.
    void SetValue(int value);
    void SetValueWithoutNotify(int value);
    std::function<void(int)> onValueChanged;
    // A stepper, drawn "< HIGH >": a press on the left half steps to the previous option, on the
    // right half to the next; it stops at the first and the last.
    void Press(Vec2 point) override;

private:
    std::vector<std::string> options_;
    int value_;
};

class UiSystem {
public:
    virtual ~UiSystem() = default;
    // Routes a press at a point in reference pixels to the topmost active selectable widget.
    // Returns the widget that consumed it, or null when it landed on empty space (then the
    // press is a tap for the scene, see Input).
    virtual Selectable* PointerDown(Vec2 point) = 0;
    // The topmost active selectable widget at a point, without pressing it.
    virtual Selectable* WidgetAt(Vec2 point) const = 0;
    // Each frame: where the pointer is while held (`held`), so the widget it pressed follows a
    // drag; released, no widget is being dragged.
    virtual void PointerHeld(Vec2 point, bool held) = 0;
    // Every active, interactable widget (for moving a controller's focus among them).
    virtual void OpenWidgets(std::vector<const Selectable*>& out) const = 0;

    // The screen in reference pixels, the frame of every top-level widget. It keeps the layout's
    // scale, so it is 1920x1080 on a 16:9 window and longer on one side on any other: a widget
    // anchored to an edge or a corner stays on the window's own edge, and text is never stretched.
    Vec2 screenSize() const { return screenSize_; }
    void SetScreenSize(Vec2 size) { screenSize_ = size; }

private:
    Vec2 screenSize_{kReferenceWidth, kReferenceHeight};
};

}  // namespace engine
