/*
 * Keeps a grid of tile states that each painted quad updates, then reads the grid out as
 * rectangles. Reset must size and empty the grid before the first Add, and quads must arrive in
 * painting order, since each one builds on the state that earlier ones left in a tile. Finish only
 * reads the tiles, so the grid holds its states until the next Reset.
 */
#include "render/hud_cover.h"

#include <algorithm>
#include <cmath>

namespace render {

void HudCover::Reset(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    // Rounds up so a partial tile at the edge counts: a width of 20 gives (20 + 7) / 8 = 3
    // columns, the last 4 pixels wide.
    columns_ = (width_ + kTile - 1) / kTile;
    rows_ = (height_ + kTile - 1) / kTile;
    tiles_.assign(static_cast<size_t>(columns_) * static_cast<size_t>(rows_), Tile{});
    // A rectangle a column at most: room for every one a row can leave open.
    open_.reserve(static_cast<size_t>(columns_));
    nextOpen_.reserve(static_cast<size_t>(columns_));
}

bool HudCover::Inside(const CoverQuad& q, int x0, int y0, int x1, int y1) {
    if (!q.plainBox) return false;
    // Pixel centres a pixel in from the straight edges and past the corners' radius along the
    // other axis are at full alpha: the rounded box's distance there is at most -1.
    const float cx0 = static_cast<float>(x0) + 0.5f, cx1 = static_cast<float>(x1) - 0.5f;
    const float cy0 = static_cast<float>(y0) + 0.5f, cy1 = static_cast<float>(y1) - 0.5f;
    auto within = [&](float insetX, float insetY) {
        return cx0 >= q.x0 + insetX && cx1 <= q.x1 - insetX && cy0 >= q.y0 + insetY && cy1 <= q.y1 - insetY;
    };
    const float r = std::max(q.radius, 0.0f);
    // Either inset pair will do, as a corner's curve matters only near both edges at once. With
    // radius 12 and a box from 0 to 64, the tile at x 8, y 24 passes the first test (8.5 >= 1,
    // 24.5 >= 13), while the one at 8, 8 fails both.
    return within(1.0f, r + 1.0f) || within(r + 1.0f, 1.0f);
}

void HudCover::Add(const CoverQuad& q) {
    const int bx0 = static_cast<int>(std::floor(std::min(q.x0, q.x1))) - kMargin;
    const int by0 = static_cast<int>(std::floor(std::min(q.y0, q.y1))) - kMargin;
    const int bx1 = static_cast<int>(std::ceil(std::max(q.x0, q.x1))) + kMargin;
    const int by1 = static_cast<int>(std::ceil(std::max(q.y0, q.y1))) + kMargin;
    // Clamped to the grid, so a quad wholly off the left gives c1 <= c0 and no loop. A box from x
    // 10.3 to 20.5 widens to 8 and 23, which covers columns 1 and 2.
    const int c0 = std::max(bx0, 0) / kTile, c1 = std::min((std::min(bx1, width_) + kTile - 1) / kTile, columns_);
    const int r0 = std::max(by0, 0) / kTile, r1 = std::min((std::min(by1, height_) + kTile - 1) / kTile, rows_);
    const engine::Color premultiplied{q.color.r * q.color.a, q.color.g * q.color.a, q.color.b * q.color.a, q.color.a};
    for (int row = r0; row < r1; ++row)
        for (int column = c0; column < c1; ++column) {
            Tile& tile = tiles_[static_cast<size_t>(row) * static_cast<size_t>(columns_) + static_cast<size_t>(column)];
            // Whatever is painted over a texel of full alpha leaves it at full alpha.
            if (tile.state == TileState::Opaque) continue;
            const int x0 = column * kTile, y0 = row * kTile;
            if (!Inside(q, x0, y0, std::min(x0 + kTile, width_), std::min(y0 + kTile, height_))) {
                // One partly covered tile loses its single known colour. Only a later opaque quad
                // changes it again; a translucent one leaves it Blended.
                tile.state = TileState::Blended;
            } else if (q.color.a >= 1.0f) {
                tile.state = TileState::Opaque;
            } else if (tile.state == TileState::Empty) {
                tile.state = TileState::Flat;
                tile.color = premultiplied;
            } else if (tile.state == TileState::Flat) {
                // Over-compositing, as the layer was painted.
                const float keep = 1.0f - q.color.a;
                // Two layers of alpha 0.5 give 0.5 + 0.5 * 0.5 = 0.75.
                tile.color = {premultiplied.r + tile.color.r * keep, premultiplied.g + tile.color.g * keep,
                              premultiplied.b + tile.color.b * keep, premultiplied.a + tile.color.a * keep};
            }
        }
}

bool HudCover::Same(const Tile& a, const Tile& b) {
    // Colour counts only while Flat: a tile that has since turned Opaque or Blended still holds
    // its old one, which must not split a run.
    return a.state == b.state && (a.state != TileState::Flat || a.color == b.color);
}

void HudCover::Finish(std::vector<CoverRect>& out) {
    out.clear();
    open_.clear();
    for (int row = 0; row < rows_; ++row) {
        nextOpen_.clear();
        const Tile* tiles = &tiles_[static_cast<size_t>(row) * static_cast<size_t>(columns_)];
        const int y0 = row * kTile, y1 = std::min(y0 + kTile, height_);
        for (int column = 0; column < columns_;) {
            const Tile& first = tiles[column];
            int end = column + 1;
            while (end < columns_ && Same(tiles[end], first)) ++end;
            if (first.state != TileState::Empty) {
                CoverRect rect;
                rect.x0 = column * kTile;
                rect.x1 = std::min(end * kTile, width_);
                rect.y0 = y0;
                rect.y1 = y1;
                rect.kind = first.state == TileState::Opaque ? CoverKind::Opaque
                            : first.state == TileState::Flat ? CoverKind::Flat
                                                             : CoverKind::Blended;
                if (first.state == TileState::Flat) rect.premultiplied = first.color;
                // The same run in the row above grows down instead of starting a rectangle.
                auto above = std::find_if(open_.begin(), open_.end(), [&](size_t i) {
                    const CoverRect& o = out[i];
                    return o.x0 == rect.x0 && o.x1 == rect.x1 && o.kind == rect.kind &&
                           (rect.kind != CoverKind::Flat || o.premultiplied == rect.premultiplied);
                });
                if (above != open_.end()) {
                    out[*above].y1 = y1;
                    nextOpen_.push_back(*above);
                } else {
                    // Indices stay valid when push_back moves the rectangles; this one is taken
                    // before the push, so it names the new element.
                    nextOpen_.push_back(out.size());
                    out.push_back(rect);
                }
            }
            column = end;
        }
        // A rectangle the row did not continue drops out here, so the same run after a gap starts
        // a new one.
        open_.swap(nextOpen_);
    }
}

}  // namespace render
