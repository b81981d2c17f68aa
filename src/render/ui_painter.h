#pragma once
// Batches screen-space quads (rounded boxes, glyphs, images) into as few draws as the
// textures allow. Coordinates are window pixels, origin at the top left. The widgets are painted
// into a texture of their own, again only where a frame's quads differ from the last painted
// ones, and each frame copies that texture onto the screen where widgets lie: a software driver
// shading every rounded box and glyph anew each frame spent more on them than on the stands. The
// copy fetches the texture only where it must (see HudCover): opaque parts are a plain copy,
// parts of one flat colour are drawn in that colour.
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/maths.h"
#include "platform/ui.h"
#include "render/hud_cover.h"
#include "render/shaders.h"
#include "render/text_fit.h"

namespace render {

class Font;

struct TextStyle {
    const Font* font = nullptr;
    unsigned atlas = 0;
    float size = 36.0f;  // pixels
    engine::Color color;
    engine::TextAlign align = engine::TextAlign::Center;
    bool shadow = true;
};

class UiPainter {
public:
    bool Init(GlslTarget target, std::string& error);
    ~UiPainter();
    void Begin(int width, int height);
    void Box(engine::Rect r, engine::Color color, float radius);
    void Image(engine::Rect r, engine::Color color, unsigned texture);
    void Text(engine::Rect r, const std::string& text, const TextStyle& style);
    // Paints what changed since the last frame into the widget texture and puts the widgets on
    // `framebuffer` (the frame's target, of Begin's size).
    void End(unsigned framebuffer);
    int draws() const { return draws_; }
    // Seconds spent in End (the GL side of the widgets) since Begin.
    double flushSeconds() const { return flushSeconds_; }
    // The pixels painted into the widget texture in the last frame: 0 when nothing changed.
    long repaintedPixels() const { return repaintedPixels_; }
    // The pixels the widget texture is copied or drawn over each frame.
    long coveredPixels() const { return coveredPixels_; }

private:
    struct Vertex {
        float x, y, u, v;
        float r, g, b, a;
        float lx, ly;
        float kind, radius, hw, hh;
    };
    // The layout of `text` in a box of that size, worked out again only when the text or its box
    // changes: laying out every label every frame allocated dozens of lines.
    const TextLayout& Layout(const Font& font, const std::string& text, float size, float width, float height);
    struct CachedLayout {
        const Font* font = nullptr;
        float size = 0.0f, width = 0.0f, height = 0.0f;
        TextLayout layout;
        long usedAt = 0;
    };
    void AddSpareLayout();
    const TextLayout& Fitted(CachedLayout& c, const Font& font, const std::string& text, float size, float width,
                             float height);
    // By text, one entry per box a text is drawn in. An entry not drawn lately is taken over by
    // the next new text, storage and all, so a changing score allocates nothing.
    std::unordered_multimap<std::string, CachedLayout> layouts_;
    long frame_ = 0;
    void Quad(engine::Rect r, engine::Rect uv, engine::Color c, float kind, float radius, unsigned texture);
    // grow: how far past the glyph's edge to fill, in distance-field units (0 the glyph itself).
    void Glyphs(const Font& font, unsigned atlas, const std::string& line, float x, float baseline, float size,
                engine::Color c, float grow);
    // The kinds of quad queued, as bits 1 << kind (0 box, 1 glyph, 2 image): a draw of one kind
    // alone takes that kind's own program.
    static constexpr unsigned kBoxKind = 1u, kGlyphKind = 2u;
    // Ends the batch being queued: one draw of one texture by one program.
    void CloseBatch();
    struct Batch {
        unsigned program = 0, texture = 0;
        size_t first = 0, count = 0;
        bool operator==(const Batch& o) const {
            return program == o.program && texture == o.texture && first == o.first && count == o.count;
        }
    };
    // Integer pixel boxes, top-left origin.
    struct PixelBox {
        int x0, y0, x1, y1;
    };
    PixelBox QuadBox(size_t firstVertex) const;
    // Where the frame's quads differ from the painted ones; false when nothing does.
    bool ChangedBox(PixelBox& box) const;
    void Paint(const PixelBox& box);
    // The widget texture's cover: disjoint rectangles around every painted quad, by what they hold.
    void GatherCover();
    void DrawCover(unsigned framebuffer);
    void EnsureCache();
    unsigned kinds_ = 0;
    unsigned program_ = 0, boxProgram_ = 0, glyphProgram_ = 0, copyProgram_ = 0, flatProgram_ = 0, vao_ = 0, vbo_ = 0,
             white_ = 0;
    unsigned coverVao_ = 0, coverVbo_ = 0, flatVao_ = 0, flatVbo_ = 0;
    unsigned texture_ = 0;
    int width_ = 0, height_ = 0, draws_ = 0;
    double flushSeconds_ = 0.0;
    long repaintedPixels_ = 0;
    size_t batchStart_ = 0;
    // This frame's quads and draws, and those the widget texture holds.
    std::vector<Vertex> vertices_, painted_;
    std::vector<Batch> batches_, paintedBatches_;
    HudCover cover_;
    std::vector<CoverRect> coverRects_;
    // Corners of the blended rectangles (x, y) and of the flat ones (x, y, premultiplied rgba).
    std::vector<float> coverVertices_, flatVertices_;
    long coveredPixels_ = 0;
    unsigned cacheFbo_ = 0, cacheTexture_ = 0;
    int cacheWidth_ = 0, cacheHeight_ = 0;
    bool cacheValid_ = false;
};

}  // namespace render
