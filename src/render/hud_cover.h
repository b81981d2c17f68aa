#pragma once
// Where the widget layer lies on the screen and what it holds there, so each frame copies it onto
// the scene as cheaply as its pixels allow. A software driver pays for every texel it fetches
// (several times a flat colour's cost), so the layer's pixels are sorted into:
//   Opaque  - inside an opaque box: the layer's texels replace the scene's, a plain copy;
//   Flat    - inside translucent plain boxes and nothing else: one known colour, blended;
//   Blended - anything else a quad reaches (glyphs, images, edges): the layer's texels, blended.
// Pixels no quad reaches are left out. Works on tiles of kTile pixels; no GL.
#include <cstdint>
#include <vector>

#include "platform/maths.h"

namespace render {

enum class CoverKind : std::uint8_t { Opaque, Flat, Blended };

struct CoverRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // window pixels, top-left origin, x1/y1 past the end
    CoverKind kind = CoverKind::Blended;
    engine::Color premultiplied;  // a Flat rect's colour, premultiplied by its alpha
};

// One quad as the widget layer paints it, in draw order.
struct CoverQuad {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the quad's own box in window pixels
    // A plain rounded box (no texture, no glyph) of this colour and corner radius; anything else
    // is only known to lie within its box.
    bool plainBox = false;
    engine::Color color;
    float radius = 0.0f;
};

class HudCover {
public:
    static constexpr int kTile = 8;
    // How far past its own box a quad's pixels may reach (edge smoothing), in pixels.
    static constexpr int kMargin = 2;

    // Starts a layer of this size; storage is only made again when the size changes.
    void Reset(int width, int height);
    void Add(const CoverQuad& quad);
    // The disjoint rectangles over every reached pixel, runs of like tiles joined across rows
    // and down columns. `out` is cleared first.
    void Finish(std::vector<CoverRect>& out);

private:
    enum class TileState : std::uint8_t { Empty, Flat, Opaque, Blended };
    struct Tile {
        TileState state = TileState::Empty;
        engine::Color color;  // premultiplied, while Flat
    };
    // Whether the tile lies wholly where the quad's box is fully opaque in its own alpha.
    static bool Inside(const CoverQuad& quad, int x0, int y0, int x1, int y1);
    static bool Same(const Tile& a, const Tile& b);
    int width_ = 0, height_ = 0, columns_ = 0, rows_ = 0;
    std::vector<Tile> tiles_;
    // Finish's rectangles still open at the row above, by index into its output.
    std::vector<size_t> open_, nextOpen_;
};

}  // namespace render
