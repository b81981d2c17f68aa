// The widget layer's cover decides, pixel by pixel, whether the frame shows the layer copied as
// it is, one flat colour, or the layer blended: a pixel sorted wrongly shows the scene through an
// opaque button, a panel in the wrong colour, or a widget cut off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "render/hud_cover.h"

using engine::Color;
using render::CoverKind;
using render::CoverQuad;
using render::CoverRect;
using render::HudCover;

namespace {

CoverQuad Box(float x0, float y0, float x1, float y1, Color color, float radius = 0.0f) {
    CoverQuad q;
    q.x0 = x0;
    q.y0 = y0;
    q.x1 = x1;
    q.y1 = y1;
    q.plainBox = true;
    q.color = color;
    q.radius = radius;
    return q;
}

// A glyph or an image: known only by its box.
CoverQuad Textured(float x0, float y0, float x1, float y1) {
    CoverQuad q = Box(x0, y0, x1, y1, {1, 1, 1, 1});
    q.plainBox = false;
    return q;
}

// The painter's rounded box at a pixel centre: its alpha before the colour's own.
float BoxCoverage(const CoverQuad& q, float px, float py) {
    const float hw = (q.x1 - q.x0) * 0.5f, hh = (q.y1 - q.y0) * 0.5f;
    const float lx = px - (q.x0 + hw), ly = py - (q.y0 + hh);
    const float qx = std::abs(lx) - hw + q.radius, qy = std::abs(ly) - hh + q.radius;
    const float d = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - q.radius;
    return std::clamp(0.5f - d, 0.0f, 1.0f);
}

bool Reaches(const CoverQuad& q, int x, int y) {
    return x >= std::floor(q.x0) - HudCover::kMargin && x < std::ceil(q.x1) + HudCover::kMargin &&
           y >= std::floor(q.y0) - HudCover::kMargin && y < std::ceil(q.y1) + HudCover::kMargin;
}

struct Layer {
    int width, height;
    std::vector<CoverQuad> quads;
};

std::vector<CoverRect> CoverOf(const Layer& layer) {
    HudCover cover;
    cover.Reset(layer.width, layer.height);
    for (const CoverQuad& q : layer.quads) cover.Add(q);
    std::vector<CoverRect> rects;
    cover.Finish(rects);
    return rects;
}

// Checks every pixel of the layer against what its quads paint there; returns the pixels of
// each kind.
std::vector<long> CheckCover(const Layer& layer) {
    const std::vector<CoverRect> rects = CoverOf(layer);
    std::vector<const CoverRect*> at(static_cast<size_t>(layer.width * layer.height), nullptr);
    for (const CoverRect& r : rects) {
        EXPECT_TRUE(r.x0 >= 0 && r.y0 >= 0 && r.x1 <= layer.width && r.y1 <= layer.height && r.x0 < r.x1 && r.y0 < r.y1)
            << r.x0 << "," << r.y0 << " " << r.x1 << "," << r.y1;
        for (int y = std::max(r.y0, 0); y < std::min(r.y1, layer.height); ++y)
            for (int x = std::max(r.x0, 0); x < std::min(r.x1, layer.width); ++x) {
                const CoverRect*& slot = at[static_cast<size_t>(y * layer.width + x)];
                EXPECT_EQ(slot, nullptr) << "pixel " << x << "," << y << " in two rectangles";
                slot = &r;
            }
    }
    std::vector<long> counts(3, 0);
    for (int y = 0; y < layer.height; ++y)
        for (int x = 0; x < layer.width; ++x) {
            const CoverRect* r = at[static_cast<size_t>(y * layer.width + x)];
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            bool reached = false, opaque = false, flat = true;
            Color composite{0, 0, 0, 0};
            for (const CoverQuad& q : layer.quads) {
                if (!Reaches(q, x, y)) continue;
                reached = true;
                const bool full = q.plainBox && BoxCoverage(q, px, py) >= 1.0f;
                if (full && q.color.a >= 1.0f) opaque = true;
                flat = flat && full;
                const float a = q.color.a, keep = 1.0f - a;
                composite = {q.color.r * a + composite.r * keep, q.color.g * a + composite.g * keep,
                             q.color.b * a + composite.b * keep, a + composite.a * keep};
            }
            if (!r) {
                EXPECT_FALSE(reached) << "pixel " << x << "," << y << " is painted but not covered";
                continue;
            }
            ++counts[static_cast<size_t>(r->kind)];
            if (r->kind == CoverKind::Opaque) {
                EXPECT_TRUE(opaque) << "pixel " << x << "," << y << " copied as opaque";
            } else if (r->kind == CoverKind::Flat && !opaque) {
                EXPECT_TRUE(flat) << "pixel " << x << "," << y << " drawn flat";
                EXPECT_NEAR(r->premultiplied.r, composite.r, 1e-5f) << x << "," << y;
                EXPECT_NEAR(r->premultiplied.g, composite.g, 1e-5f) << x << "," << y;
                EXPECT_NEAR(r->premultiplied.b, composite.b, 1e-5f) << x << "," << y;
                EXPECT_NEAR(r->premultiplied.a, composite.a, 1e-5f) << x << "," << y;
            } else if (r->kind == CoverKind::Flat) {
                ADD_FAILURE() << "pixel " << x << "," << y << " of an opaque box drawn flat";
            }
        }
    return counts;
}

constexpr Color kPanel{0.05f, 0.09f, 0.18f, 0.82f};
constexpr Color kButton{0.1f, 0.55f, 0.3f, 1.0f};

TEST(HudCoverTest, EveryPaintedPixelIsCoveredOnceAndSortedByWhatLiesThere) {
    struct Case {
        const char* name;
        Layer layer;
        bool opaque, flat, blended;  // which kinds the layer must use
    };
    const Case cases[] = {
        {"an opaque rounded button", {96, 64, {Box(10.3f, 6.6f, 83.5f, 57.2f, kButton, 12.0f)}}, true, false, true},
        {"a translucent panel", {96, 64, {Box(4, 4, 92, 60, kPanel, 9.0f)}}, false, true, true},
        {"a glyph alone", {48, 32, {Textured(10.2f, 8.7f, 30.1f, 24.9f)}}, false, false, true},
        {"text on a panel",
         {120, 64,
          {Box(0, 0, 120, 64, kPanel, 10.0f), Textured(14, 20, 40, 40), Textured(38, 21, 60, 41),
           Textured(90, 20, 106, 40)}},
         false, true, true},
        {"a light box on a panel",
         {120, 64, {Box(2, 2, 118, 62, kPanel, 6.0f), Box(20, 12, 100, 52, {0.2f, 0.3f, 0.5f, 0.6f}, 4.0f)}},
         false, true, true},
        {"a caption and a sheen on a button",
         {128, 96,
          {Box(8, 14, 120, 90, {0.06f, 0.33f, 0.18f, 1.0f}, 14.0f), Box(8, 8, 120, 84, kButton, 14.0f),
           Box(14, 12, 114, 26, {1, 1, 1, 0.14f}, 7.0f), Textured(30, 40, 98, 64)}},
         true, false, true},
        {"a widget past the layer's edges", {64, 48, {Box(-20, -10, 40, 30, kButton, 8.0f), Textured(50, 40, 90, 70)}},
         true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<long> counts = CheckCover(c.layer);
        EXPECT_EQ(counts[static_cast<size_t>(CoverKind::Opaque)] > 0, c.opaque);
        EXPECT_EQ(counts[static_cast<size_t>(CoverKind::Flat)] > 0, c.flat);
        EXPECT_EQ(counts[static_cast<size_t>(CoverKind::Blended)] > 0, c.blended);
    }
}

TEST(HudCoverTest, AWidgetPaintedOverAnotherDecidesWhatItsPixelsHold) {
    // A glyph under an opaque box is hidden by it; one over it leaves it opaque; a translucent
    // box over a glyph shows the glyph through.
    const Layer glyphThenBox{64, 48, {Textured(16, 16, 48, 32), Box(0, 0, 64, 48, kButton)}};
    const Layer boxThenGlyph{64, 48, {Box(0, 0, 64, 48, kButton), Textured(16, 16, 48, 32)}};
    const Layer glyphUnderPanel{64, 48, {Textured(16, 16, 48, 32), Box(0, 0, 64, 48, kPanel)}};
    for (const Layer* layer : {&glyphThenBox, &boxThenGlyph}) {
        const std::vector<long> counts = CheckCover(*layer);
        // All but the box's edge ring is one plain copy.
        EXPECT_EQ(counts[static_cast<size_t>(CoverKind::Opaque)], 48 * 32);
    }
    const std::vector<long> counts = CheckCover(glyphUnderPanel);
    EXPECT_GT(counts[static_cast<size_t>(CoverKind::Blended)], 32 * 16);
}

TEST(HudCoverTest, LikeTilesJoinIntoFewRectanglesAndANewSizeStartsClear) {
    HudCover cover;
    cover.Reset(640, 360);
    cover.Add(Box(3, 3, 637, 357, kPanel));
    std::vector<CoverRect> rects;
    cover.Finish(rects);
    // One flat interior inside a ring of blended edge strips: its top and bottom rows, its left
    // and right columns.
    ASSERT_EQ(rects.size(), 5u);
    const auto flat = std::find_if(rects.begin(), rects.end(), [](const CoverRect& r) { return r.kind == CoverKind::Flat; });
    ASSERT_NE(flat, rects.end());
    EXPECT_EQ(flat->x0, 8);
    EXPECT_EQ(flat->y0, 8);
    EXPECT_EQ(flat->x1, 632);
    EXPECT_EQ(flat->y1, 352);

    cover.Reset(320, 200);
    cover.Finish(rects);
    EXPECT_TRUE(rects.empty());
}

}  // namespace
