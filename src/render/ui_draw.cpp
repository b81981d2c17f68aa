// The widget tree over the 3D view: drawn in the reference layout, scaled to the window.
#include <algorithm>
#include <chrono>
#include <functional>
#include <string>

#include "platform/ads.h"
#include "render/font.h"
#include "render/gl.h"
#include "render/renderer.h"
#include "render/ui_painter.h"

using engine::Color;
using engine::Rect;

namespace render {

namespace {

// Alpha stays as it was and only the upper end is clamped: a channel of 0.95 scaled by 1.1 would
// be 1.045 and is held at 1.
Color Scale(Color c, float k) { return {std::min(c.r * k, 1.0f), std::min(c.g * k, 1.0f), std::min(c.b * k, 1.0f), c.a}; }

// Weighs the channels by perceived brightness, then squeezes the result into a narrow band with a
// slight blue cast. White becomes 0.8, 0.8, 0.82 and black 0.1, 0.1, 0.12, so a disabled button
// never reaches either extreme; alpha drops by a quarter as well.
Color Grey(Color c) {
    float l = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    return {l * 0.7f + 0.1f, l * 0.7f + 0.1f, l * 0.7f + 0.12f, c.a * 0.75f};
}

// Carried by reference through one walk of the tree. Widget code keeps its rectangles in reference
// units for hit tests and converts them here to window pixels before painting. Most members are
// references, so it must not outlive the DrawUi call that builds it.
struct UiContext {
    UiPainter& painter;
    const engine::ReferenceViewport& view;
    const PointerState& pointer;
    const Font& regular;
    const Font& bold;
    unsigned regularAtlas;
    unsigned boldAtlas;
    std::function<unsigned(const std::string&)> sprite;  // texture of a named sprite, 0 when it has none
    int widgets = 0;

    // The corner goes through the view's full mapping, while width and height are lengths and take
    // the scale alone.
    Rect ToWindow(const Rect& r) const {
        engine::Vec2 p = view.ToWindow({r.x, r.y});
        return {p.x, p.y, r.width * view.scale, r.height * view.scale};
    }
    float Px(float reference) const { return reference * view.scale; }
    // Weight is chosen from the reference size, before scaling, so a label does not switch between
    // regular and bold as the window is resized. Font and atlas must be picked together, because
    // glyph positions from one font mean nothing in the other's texture.
    TextStyle Style(float referenceSize, Color color, engine::TextAlign align) const {
        TextStyle s;
        const bool heavy = DrawnBold(referenceSize);
        s.font = heavy ? &bold : &regular;
        s.atlas = heavy ? boldAtlas : regularAtlas;
        s.size = Px(referenceSize);
        s.color = color;
        s.align = align;
        // A dark drop shadow lifts light type off the field; under dark type it only smudges.
        s.shadow = 0.3f * color.r + 0.59f * color.g + 0.11f * color.b > 0.45f;
        return s;
    }
};

// Takes one of three paths: a button with its lip, face, sheen and badge; a square sprite; or a
// plain rounded box. A Selectable that is not a Button gets no hover or press look here.
void DrawImage(UiContext& ui, const engine::SceneObject& object, const engine::Image& image, const Rect& r) {
    Color color = image.color();
    auto* selectable = object.GetComponent<engine::Selectable>();
    // The cast of a null pointer gives null, so `button` being true also means `selectable` is
    // set, which the calls on it below rely on.
    const bool button = dynamic_cast<engine::Button*>(selectable) != nullptr;
    const float radius = ui.Px(button ? 22.0f : 18.0f);
    Rect box = ui.ToWindow(r);
    if (button) {
        // Tested against `r`, in reference units like the pointer, not against the scaled `box`.
        bool over = r.Contains(ui.pointer.position);
        bool enabled = selectable->interactable();
        if (!enabled) {
            color = Grey(color);
        } else if (over && ui.pointer.held) {
            color = Scale(color, 0.8f);
        } else if (over) {
            color = Scale(color, 1.1f);
        }
        // Painted before the button so that only its border shows. It reaches 8 units out at the
        // left, top and right but 10 at the bottom, where the resting lip already hangs 7 below
        // the box.
        if (enabled && r.Contains(ui.pointer.focus))
            ui.painter.Box({box.x - ui.Px(8), box.y - ui.Px(8), box.width + ui.Px(16), box.height + ui.Px(18)},
                           {0.98f, 0.76f, 0.18f, 1}, radius + ui.Px(8));
        // A darker lip under the face gives the button its depth; pressing pushes it down.
        float lip = ui.Px(enabled && over && ui.pointer.held ? 2.0f : 7.0f);
        // Must come before the face, which covers most of it. With a box of height h, the resting
        // face ends at h - 4 and the lip at h + 7, showing 11 units; pressed, they end at h + 1
        // and h + 2, showing 1.
        ui.painter.Box({box.x, box.y + lip, box.width, box.height}, Scale(color, 0.6f), radius);
        box.height -= ui.Px(4.0f);
        // From here on `box` is the face, so the sheen and badge move down with it. Labels are
        // separate objects, and DrawObject shifts them by the same 5 units; change both together.
        if (enabled && over && ui.pointer.held) box.y += ui.Px(5.0f);
        ui.painter.Box(box, color, radius);
        // A soft sheen along the top edge, kept above the first line of any label.
        ui.painter.Box({box.x + ui.Px(6), box.y + ui.Px(4), box.width - ui.Px(12), std::min(box.height * 0.42f, ui.Px(14))},
                       {1, 1, 1, 0.14f * color.a}, ui.Px(7));
        // A button's sprite is a badge along its top edge, right of a tile's number and above
        // its text, and never over the gap to the next button.
        if (unsigned tex = image.sprite().empty() ? 0 : ui.sprite(image.sprite())) {
            // A face 100 units high gets a badge of 30; from about 134 units up the limit of 40
            // applies.
            const float side = std::min(ui.Px(40.0f), box.height * 0.3f);
            ui.painter.Image({box.x + ui.Px(66), box.y + ui.Px(6), side, side},
                             {1, 1, 1, enabled ? 1.0f : 0.6f}, tex);
        }
        return;
    }
    // An empty name skips the lookup, and a sprite without a texture falls through to the plain
    // box.
    if (unsigned tex = image.sprite().empty() ? 0 : ui.sprite(image.sprite())) {
        // A sprite keeps its square shape, centred in the box and tinted by the image's colour.
        const float side = std::min(box.width, box.height);
        ui.painter.Image({box.x + (box.width - side) * 0.5f, box.y + (box.height - side) * 0.5f, side, side}, color,
                         tex);
        return;
    }
    ui.painter.Box(box, color, radius);
}

void DrawSlider(UiContext& ui, const engine::Slider& slider, const Rect& r) {
    Rect box = ui.ToWindow(r);
    float span = slider.maxValue() - slider.minValue();
    // An empty or reversed range reads as zero instead of dividing by it. A value of 2.5 between 0
    // and 10 gives 0.25.
    float t = span > 0 ? (slider.value() - slider.minValue()) / span : 0.0f;
    // Keeps the fill and knob on the track when the value lies outside its range.
    t = std::clamp(t, 0.0f, 1.0f);
    float trackH = box.height * 0.28f;
    Rect track{box.x, box.y + (box.height - trackH) * 0.5f, box.width, trackH};
    ui.painter.Box(track, {0.02f, 0.04f, 0.1f, 0.85f}, trackH * 0.5f);
    ui.painter.Box({track.x, track.y, track.width * t, track.height}, {0.98f, 0.76f, 0.18f, 1.0f}, trackH * 0.5f);
    float knob = box.height * 0.9f;
    // Centred on the end of the fill, so at either extreme half the knob overhangs the track: 18
    // pixels for a box 40 high.
    Rect k{track.x + track.width * t - knob * 0.5f, box.y + (box.height - knob) * 0.5f, knob, knob};
    ui.painter.Box({k.x, k.y + ui.Px(3), k.width, k.height}, {0, 0, 0, 0.35f}, knob * 0.5f);
    ui.painter.Box(k, slider.interactable() ? Color{1, 1, 1, 1} : Color{0.6f, 0.6f, 0.6f, 1}, knob * 0.5f);
}

void DrawDropdown(UiContext& ui, const engine::SceneObject& object, const engine::Dropdown& dropdown, const Rect& r) {
    Rect box = ui.ToWindow(r);
    // An Image on the same object supplies the background itself, and a box painted here could
    // cover it.
    if (!object.GetComponent<engine::Image>()) ui.painter.Box(box, {0.12f, 0.2f, 0.36f, 0.95f}, ui.Px(16));
    const auto& options = dropdown.options();
    // The empty case is split off first, since clamping to an upper bound of -1 would be invalid;
    // an out-of-range value shows the nearest option.
    std::string current = options.empty() ? std::string()
                                          : options[static_cast<size_t>(std::clamp(
                                                dropdown.value(), 0, static_cast<int>(options.size()) - 1))];
    // A stepper: the value in the middle, a step back on the left and on along the right; a side
    // with no step left is dimmed.
    // As large as a button's caption: at least 12 CSS pixels on a phone 320 high.
    const float size = std::min(r.height * 0.5f, 44.0f);
    const float side = box.height;
    ui.painter.Text({box.x + side, box.y, box.width - side * 2, box.height}, current,
                    ui.Style(size, {1, 1, 1, 1}, engine::TextAlign::Center));
    const engine::Color gold{0.98f, 0.76f, 0.18f, 1}, dim{0.98f, 0.76f, 0.18f, 0.3f};
    // With no options this is -1, so a value of 0 dims both arrows. With three options it is 2,
    // and a value of 2 dims only the right one.
    const int last = static_cast<int>(options.size()) - 1;
    ui.painter.Text({box.x, box.y, side, box.height}, "<",
                    ui.Style(size * 1.2f, dropdown.value() > 0 ? gold : dim, engine::TextAlign::Center));
    ui.painter.Text({box.x + box.width - side, box.y, side, box.height}, ">",
                    ui.Style(size * 1.2f, dropdown.value() < last ? gold : dim, engine::TextAlign::Center));
}

// Walks depth first, painting an object before its children so that they land on top. An inactive
// object ends the walk for its whole subtree.
void DrawObject(UiContext& ui, const engine::SceneObject& object) {
    if (!object.activeInHierarchy()) return;
    if (auto* rect = object.GetComponent<engine::RectTransform>()) {
        Rect r = rect->ScreenRect();
        // Component order is paint order within an object.
        for (auto& component : object.components()) {
            if (!component->enabled()) continue;
            engine::Component* c = component.get();
            if (auto* image = dynamic_cast<engine::Image*>(c)) {
                DrawImage(ui, object, *image, r);
                ++ui.widgets;
            } else if (auto* text = dynamic_cast<engine::Text*>(c)) {
                // A label takes its disabled and pressed look from the Selectable on its parent,
                // if there is one.
                const engine::Selectable* owner =
                    object.parent() ? object.parent()->GetComponent<engine::Selectable>() : nullptr;
                Color color = text->color();
                Rect box = ui.ToWindow(r);
                if (owner && !owner->interactable()) color.a *= 0.6f;
                if (owner && owner->interactable() && ui.pointer.held &&
                    object.parent()->GetComponent<engine::RectTransform>()->ScreenRect().Contains(ui.pointer.position))
                    box.y += ui.Px(5.0f);
                ui.painter.Text(box, text->text(), ui.Style(text->fontSize(), color, text->align()));
                ++ui.widgets;
            } else if (auto* slider = dynamic_cast<engine::Slider*>(c)) {
                DrawSlider(ui, *slider, r);
                ++ui.widgets;
            } else if (auto* dropdown = dynamic_cast<engine::Dropdown*>(c)) {
                DrawDropdown(ui, object, *dropdown, r);
                ++ui.widgets;
            }
        }
    }
    // Outside the rectangle check, so an object without a RectTransform still passes the walk on
    // to its children.
    for (const engine::SceneObject* child : object.children()) DrawObject(ui, *child);
}

// A network as a player reads it; the service's default network is whichever it prefers.
std::string NetworkTitle(const std::string& network) {
    if (network == "AudienceNetwork") return "Audience Network";
    if (network == "Default") return "Preferred network";
    return network;
}

// Paints up to three independent layers, the interstitial last so that it covers the rest.
// Positions come from the target's own size in window pixels, not through the view's mapping.
void DrawAds(UiContext& ui, const AdsOverlay& ads, const FrameTarget& target) {
    const float w = static_cast<float>(target.width), h = static_cast<float>(target.height);
    if (!ads.notice.empty()) {
        // Top middle, clear of the scoreboard's corners.
        const Rect note{w * 0.5f - ui.Px(300), ui.Px(12), ui.Px(600), ui.Px(64)};
        ui.painter.Box(note, {0.75f, 0.12f, 0.1f, 0.92f}, ui.Px(14));
        ui.painter.Text(note, ads.notice, ui.Style(41, {1, 1, 1, 1}, engine::TextAlign::Center));
    }
    if (ads.bannerVisible) {
        // Between the bottom corners, where the hit buttons and other corner controls sit.
        const Rect place = engine::BannerRect({w / ui.view.scale, h / ui.view.scale});
        // BannerRect was given the window size in reference units, so its answer is scaled back:
        // at scale 0.5, a 960x540 window is passed as 1920x1080.
        const Rect banner{ui.Px(place.x), ui.Px(place.y), ui.Px(place.width), ui.Px(place.height)};
        const float bh = banner.height;
        ui.painter.Box(banner, {0.97f, 0.97f, 0.99f, 0.96f}, ui.Px(12));
        ui.painter.Box({banner.x + ui.Px(16), banner.y + ui.Px(24), ui.Px(76), bh - ui.Px(48)}, {0.98f, 0.76f, 0.18f, 1},
                       ui.Px(8));
        ui.painter.Text({banner.x + ui.Px(16), banner.y, ui.Px(76), bh}, "AD",
                        ui.Style(34, {0.1f, 0.12f, 0.2f, 1}, engine::TextAlign::Center));
        ui.painter.Text({banner.x + ui.Px(112), banner.y, banner.width - ui.Px(136), bh},
                        NetworkTitle(ads.bannerNetwork) + " banner (simulated)",
                        ui.Style(36, {0.15f, 0.18f, 0.3f, 1}, engine::TextAlign::Center));
    }
    if (!ads.interstitialNetwork.empty()) {
        // "Interstitial AdMob", "Rewarded VideoNet": the kind, then the network.
        const std::string& shown = ads.interstitialNetwork;
        // Splits at the first space only; a bare "AdMob" counts as an interstitial from that
        // network.
        const std::size_t space = shown.find(' ');
        const std::string kind = space == std::string::npos ? "Interstitial" : shown.substr(0, space);
        const std::string network = space == std::string::npos ? shown : shown.substr(space + 1);
        ui.painter.Box({0, 0, w, h}, {0, 0, 0, 0.7f}, 0);
        Rect card{w * 0.5f - ui.Px(560), h * 0.5f - ui.Px(330), ui.Px(1120), ui.Px(660)};
        ui.painter.Box(card, {0.97f, 0.97f, 0.99f, 1}, ui.Px(28));
        ui.painter.Box({card.x + ui.Px(40), card.y + ui.Px(40), ui.Px(110), ui.Px(64)}, {0.98f, 0.76f, 0.18f, 1},
                       ui.Px(10));
        ui.painter.Text({card.x + ui.Px(40), card.y + ui.Px(40), ui.Px(110), ui.Px(64)}, "AD",
                        ui.Style(44, {0.1f, 0.12f, 0.2f, 1}, engine::TextAlign::Center));
        ui.painter.Text({card.x + ui.Px(40), card.y + ui.Px(150), card.width - ui.Px(80), ui.Px(140)},
                        NetworkTitle(network), ui.Style(96, {0.12f, 0.2f, 0.45f, 1}, engine::TextAlign::Center));
        ui.painter.Text({card.x + ui.Px(40), card.y + ui.Px(300), card.width - ui.Px(80), ui.Px(80)},
                        (kind == "Rewarded" ? "Rewarded ad" : "Interstitial ad") + std::string(" (simulated)"),
                        ui.Style(48, {0.2f, 0.22f, 0.3f, 1}, engine::TextAlign::Center));
        // Only the words are drawn here; nothing in this function times or closes the ad.
        ui.painter.Text({card.x + ui.Px(40), card.y + card.height - ui.Px(140), card.width - ui.Px(80), ui.Px(70)},
                        "Tap to close  \xE2\x80\xA2  closes by itself after 3 s",
                        ui.Style(36, {0.4f, 0.42f, 0.5f, 1}, engine::TextAlign::Center));
    }
}

}  // namespace

void GlRenderer::DrawUi(engine::Scene& scene, const FrameTarget& target, const PointerState& pointer,
                      const AdsOverlay& ads) {
    const engine::ReferenceViewport view =
        engine::ReferenceViewport::Fit(static_cast<float>(target.width), static_cast<float>(target.height));
    glViewport(0, 0, target.width, target.height);
    // Widgets overlap by paint order alone. Neither depth testing nor culling is switched back on
    // here, so a later pass that needs them must enable them.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so the target's coverage stays right: a half-transparent box over
    // an opaque pixel gives 0.5 + 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const auto start = std::chrono::steady_clock::now();
    painter_->Begin(target.width, target.height);
    UiContext ui{*painter_, view, pointer, *regular_, *bold_, textures_["font:regular"], textures_["font:bold"],
                 [this](const std::string& name) { return Texture(name); }};
    for (const engine::SceneObject* root : scene.Roots()) DrawObject(ui, *root);
    DrawAds(ui, ads, target);
    painter_->End(target.framebuffer);
    // Read after End, with the painter's flush time taken off, so what remains is the walk and
    // layout.
    stats_.layoutSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() -
                           painter_->flushSeconds();
    stats_.widgets = ui.widgets;
    stats_.uiRepaintedPixels = painter_->repaintedPixels();
    stats_.uiCoveredPixels = painter_->coveredPixels();
    // Added to the running count, unlike the figures above, which are replaced on each call.
    stats_.drawCalls += painter_->draws();
    glDisable(GL_BLEND);
}

}  // namespace render
