/*
 * Turns a TrueType file into one square atlas of distance-field glyphs, with the metrics for
 * laying out a line of text. Font::Load checks the table directory, rasterises a fixed set of code
 * points, measures each glyph's distance to its outline, then packs the results and copies them
 * into the atlas. Lookups, kerning and measuring read what Load left behind and change nothing.
 * Lengths are kept at the bake size, and Measure scales its sum to the size asked for. FontBake
 * runs one Load for each face in the background and hands the results over once.
 */
#include <cstdint>
#include "render/font.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include "platform/background.h"

namespace render {

namespace {

// Squared distance transform of one row or column (Felzenszwalb and Huttenlocher): f holds 0 on
// feature cells and a large value elsewhere; d gets each cell's squared distance to the nearest.
// g is scratch for f[q] + q * q, worked out once per cell rather than at every comparison.
void Transform1D(const float* f, float* d, int n, std::vector<int>& v, std::vector<float>& z, std::vector<float>& g) {
    // n must be at least 1. z has one entry more than v, because the last parabola also writes its
    // right-hand end at z[k + 1].
    v.resize(static_cast<size_t>(n));
    z.resize(static_cast<size_t>(n) + 1);
    g.resize(static_cast<size_t>(n));
    for (int q = 0; q < n; ++q) g[static_cast<size_t>(q)] = f[q] + static_cast<float>(q * q);
    // v[0..k] are the cells whose parabolas form the lower envelope so far; v[k] is lowest between
    // z[k] and z[k + 1]. With f = {0, 1e10, 0}, cell 2 drives out cell 1 and meets cell 0 at s = 4
    // / 4 = 1, so d becomes {0, 1, 0}.
    int k = 0;
    v[0] = 0;
    z[0] = -1e20f;
    z[1] = 1e20f;
    for (int q = 1; q < n; ++q) {
        float s;
        while (true) {
            int p = v[static_cast<size_t>(k)];
            s = (g[static_cast<size_t>(q)] - g[static_cast<size_t>(p)]) / static_cast<float>(2 * q - 2 * p);
            if (s > z[static_cast<size_t>(k)] || k == 0) break;
            // The new parabola passes below v[k] before v[k]'s own stretch begins, so v[k] drops
            // out of the envelope.
            --k;
        }
        if (s <= z[static_cast<size_t>(k)]) {
            // Only reached at k == 0: the new parabola replaces the first one.
            v[0] = q;
            z[0] = -1e20f;
            z[1] = 1e20f;
            continue;
        }
        ++k;
        v[static_cast<size_t>(k)] = q;
        z[static_cast<size_t>(k)] = s;
        z[static_cast<size_t>(k) + 1] = 1e20f;
    }
    // k only moves forward as q grows, so reading the envelope back takes linear time.
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[static_cast<size_t>(k) + 1] < static_cast<float>(q)) ++k;
        int p = v[static_cast<size_t>(k)];
        d[q] = static_cast<float>((q - p) * (q - p)) + f[p];
    }
}

// Squared distance from every cell to the nearest cell where `inside` equals `target`.
std::vector<float> DistanceSquared(const std::vector<unsigned char>& inside, int w, int h, bool target) {
    // Large but finite: with infinity, two far cells would give inf - inf, a NaN crossing point.
    // If no cell matches the target, the whole grid stays near this value.
    const float far = 1e10f;
    std::vector<float> grid(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < grid.size(); ++i) grid[i] = (inside[i] != 0) == target ? 0.0f : far;
    std::vector<float> f(static_cast<size_t>(std::max(w, h))), d(f.size());
    std::vector<int> v;
    std::vector<float> z, g;
    for (int x = 0; x < w; ++x) {
        bool any = false;
        for (int y = 0; y < h; ++y) {
            f[static_cast<size_t>(y)] = grid[static_cast<size_t>(y) * w + x];
            any = any || f[static_cast<size_t>(y)] == 0.0f;
        }
        // A column without a feature cell stays far throughout.
        if (!any) continue;
        Transform1D(f.data(), d.data(), h, v, z, g);
        for (int y = 0; y < h; ++y) grid[static_cast<size_t>(y) * w + x] = d[static_cast<size_t>(y)];
    }
    // The row pass works on the column results, so it adds the horizontal square to the vertical
    // one: 3 across and 4 down gives 9 + 16 = 25. It can write into the row directly because f
    // holds a copy.
    for (int y = 0; y < h; ++y) {
        float* row = &grid[static_cast<size_t>(y) * w];
        std::copy(row, row + w, f.begin());
        Transform1D(f.data(), row, w, v, z, g);
    }
    return grid;
}

}  // namespace

// Needs i < s.size(). It moves i on by at least one byte, even for bad input, so a loop over a
// string ends. The bytes C3 A9 give 3 from the lead, then (3 << 6) | 0x29 = 0xE9.
unsigned NextCodepoint(const std::string& s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned c = byte(i++);
    if (c < 0x80) return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0 || i + static_cast<size_t>(extra) > s.size()) return '?';
    unsigned cp = c & (0x3Fu >> extra);
    for (int k = 0; k < extra; ++k) {
        unsigned b = byte(i);
        // i stays on the offending byte, which the next call reads as the start of a new
        // character.
        if ((b & 0xC0) != 0x80) return '?';
        cp = (cp << 6) | (b & 0x3F);
        ++i;
    }
    return cp;
}

namespace {

// The caller makes sure that at + 3 lies inside d. Widening to 32 bits before the shift keeps a
// high first byte out of an int's sign bit.
std::uint32_t Be32(const std::vector<unsigned char>& d, std::size_t at) {
    return (std::uint32_t(d[at]) << 24) | (std::uint32_t(d[at + 1]) << 16) | (std::uint32_t(d[at + 2]) << 8) | d[at + 3];
}

std::uint16_t Be16(const std::vector<unsigned char>& d, std::size_t at) {
    return static_cast<std::uint16_t>((d[at] << 8) | d[at + 1]);
}

// What is wrong with the font's table directory, or "" when every table the rasteriser reads is
// present and lies inside the file. The rasteriser itself trusts its input: a truncated or
// random file would be read past its end.
std::string TableProblem(const std::vector<unsigned char>& d) {
    if (d.size() < 12) return "it is too short";
    const std::uint32_t version = Be32(d, 0);
    if (version != 0x00010000u && version != 0x74727565u /* "true" */) return "it is not a TrueType font";
    const std::size_t tables = Be16(d, 4);
    // The header takes 12 bytes and each record 16, so three tables need 60 bytes. The loop below
    // relies on this check for its reads.
    if (d.size() < 12 + 16 * tables) return "its table directory is cut short";
    // The tables read, with the least length each must have.
    struct Need {
        const char* tag;
        std::uint32_t minLength;
        bool found;
    } needs[] = {{"cmap", 4, false}, {"head", 54, false}, {"hhea", 36, false}, {"hmtx", 4, false},
                 {"loca", 2, false}, {"glyf", 0, false}, {"maxp", 6, false}};
    for (std::size_t i = 0; i < tables; ++i) {
        const std::size_t record = 12 + 16 * i;
        // Added in 64 bits, since in 32 bits an offset of 0xFFFFFFF0 and a length of 0x20 would
        // wrap round to 0x10 and pass.
        const std::uint64_t offset = Be32(d, record + 8), length = Be32(d, record + 12);
        const std::string tag(reinterpret_cast<const char*>(&d[record]), 4);
        // Any table cut off says the file is: a sound font holds every table it lists.
        if (offset + length > d.size()) return "its " + tag + " table runs past the end of the file";
        for (Need& need : needs) {
            if (tag != need.tag) continue;
            if (length < need.minLength) return "its " + tag + " table is too short";
            need.found = true;
        }
    }
    for (const Need& need : needs)
        if (!need.found) return std::string("it has no ") + need.tag + " table";
    return "";
}

}  // namespace

std::unique_ptr<Font> Font::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the font " + path;
        return nullptr;
    }
    auto font = std::unique_ptr<Font>(new Font());
    // stb_truetype keeps a pointer into these bytes, and Kerning still reads through it after
    // loading, so fontFile_ must stay unchanged for as long as info_ is used.
    font->fontFile_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (std::string why = TableProblem(font->fontFile_); !why.empty()) {
        error = "the font " + path + " is damaged (" + why + ")";
        return nullptr;
    }
    auto info = std::make_shared<stbtt_fontinfo>();
    if (font->fontFile_.empty() ||
        !stbtt_InitFont(info.get(), font->fontFile_.data(), stbtt_GetFontOffsetForIndex(font->fontFile_.data(), 0))) {
        error = "not a TrueType font: " + path;
        return nullptr;
    }
    // The shared_ptr<void> keeps the deleter of the real type, so the header need not include
    // stb_truetype.
    font->info_ = info;
    // Chosen so that ascent minus descent comes to kBakeSize, 40 pixels; the line gap is on top of
    // that.
    font->scale_ = stbtt_ScaleForPixelHeight(info.get(), kBakeSize);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(info.get(), &ascent, &descent, &gap);
    font->ascent_ = static_cast<float>(ascent) * font->scale_;
    font->descent_ = static_cast<float>(descent) * font->scale_;
    font->lineGap_ = static_cast<float>(gap) * font->scale_;

    // ASCII and the few symbols and accents the screens use; baking every glyph of Latin-1
    // would cost start-up time for letters no name here has.
    std::vector<unsigned> codepoints;
    for (unsigned c = 32; c < 127; ++c) codepoints.push_back(c);
    for (unsigned c : {0xE9u, 0xE8u, 0xE1u, 0xF3u, 0xFCu, 0xF6u, 0xE4u, 0xF1u, 0xE7u, 0xB7u, 0xB0u})
        codepoints.push_back(c);
    for (unsigned c : {0x2013u, 0x2014u, 0x2022u, 0x2026u, 0x2190u, 0x2192u, 0x2605u, 0x2606u, 0x25B2u, 0x25BCu,
                       0x2713u, 0x00D7u})
        codepoints.push_back(c);

    // pixels is owned by hand until the copy into the atlas frees it, and stays null for a glyph
    // without an outline.
    struct Bitmap {
        unsigned codepoint;
        unsigned char* pixels;
        int width, height, xoff, yoff;
    };
    std::vector<Bitmap> bitmaps;
    std::vector<stbrp_rect> rects;
    const unsigned char onEdge = 128;
    // The edge is stored as 128 and each texel of distance is worth 128 / 5 = 25.6. One texel
    // inside gives 153, and five texels outside reach 0.
    const float distanceScale = 128.0f / kPadding;
    for (unsigned cp : codepoints) {
        int glyph = stbtt_FindGlyphIndex(info.get(), static_cast<int>(cp));
        // Glyph 0 means the font lacks the character. Leaving it out makes Find return null, so
        // Measure falls back to '?'. A space is kept regardless, for its advance.
        if (glyph == 0 && cp != ' ') continue;
        Bitmap b{cp, nullptr, 0, 0, 0, 0};
        // Rasterise at twice the size, then measure distances on that grid: much quicker than
        // stb_truetype's exact distance field, and as sharp once sampled down.
        constexpr int kOver = 2;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBox(info.get(), glyph, font->scale_ * kOver, font->scale_ * kOver, &x0, &y0, &x1, &y1);
        // A space has an empty box: it gets no pixels but still goes on to record its advance.
        if (x1 > x0 && y1 > y0) {
            const int pad = kPadding * kOver;
            const int gw = x1 - x0, gh = y1 - y0;
            const int w = gw + 2 * pad, h = gh + 2 * pad;
            std::vector<unsigned char> coverage(static_cast<size_t>(w) * h, 0);
            // Drawn inside the border with the full grid's stride, so the padding stays 0 and the
            // field has room to fall off around the shape.
            stbtt_MakeGlyphBitmap(info.get(), &coverage[static_cast<size_t>(pad) * w + pad], gw, gh, w,
                                  font->scale_ * kOver, font->scale_ * kOver, glyph);
            for (unsigned char& c : coverage) c = c >= 128 ? 1 : 0;
            // Each cell has distance 0 in one of the two grids, so the difference of the roots is
            // a signed distance.
            std::vector<float> toInside = DistanceSquared(coverage, w, h, true);
            std::vector<float> toOutside = DistanceSquared(coverage, w, h, false);
            // Rounded up to keep the last column of an odd grid: w = 33 gives 17 texels, and the
            // last sample, 16 * 2 + 1 = 33, is held to 32.
            b.width = (w + kOver - 1) / kOver;
            b.height = (h + kOver - 1) / kOver;
            b.xoff = x0 / kOver - kPadding;
            b.yoff = y0 / kOver - kPadding;
            b.pixels = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(b.width) * b.height));
            for (int y = 0; y < b.height; ++y)
                for (int x = 0; x < b.width; ++x) {
                    int sx = std::min(x * kOver + kOver / 2, w - 1), sy = std::min(y * kOver + kOver / 2, h - 1);
                    size_t i = static_cast<size_t>(sy) * w + sx;
                    // Positive inside, in output pixels.
                    float dist = (std::sqrt(toOutside[i]) - std::sqrt(toInside[i])) / kOver;
                    float value = onEdge + dist * distanceScale;
                    b.pixels[static_cast<size_t>(y) * b.width + x] =
                        static_cast<unsigned char>(std::clamp(value, 0.0f, 255.0f));
                }
        }
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(info.get(), glyph, &advance, &bearing);
        Glyph g;
        g.advance = static_cast<float>(advance) * font->scale_;
        g.offsetX = static_cast<float>(b.xoff);
        g.offsetY = static_cast<float>(b.yoff);
        font->glyphs_[cp] = g;
        stbrp_rect r{};
        r.id = static_cast<int>(bitmaps.size());
        // The spare texel on the right and below keeps filtered sampling from picking up the
        // neighbouring glyph.
        r.w = b.width + 1;
        r.h = b.height + 1;
        rects.push_back(r);
        bitmaps.push_back(b);
    }
    // With as many nodes as the atlas is wide, stb_rect_pack need not round widths up.
    std::vector<stbrp_node> nodes(kAtlasSize);
    stbrp_context pack;
    stbrp_init_target(&pack, kAtlasSize, kAtlasSize, nodes.data(), static_cast<int>(nodes.size()));
    stbrp_pack_rects(&pack, rects.data(), static_cast<int>(rects.size()));
    // Zero reads as far outside a glyph, so the gaps between rectangles draw nothing.
    font->atlas_.assign(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
    for (const stbrp_rect& r : rects) {
        Bitmap& b = bitmaps[static_cast<size_t>(r.id)];
        Glyph& g = font->glyphs_[b.codepoint];
        if (!r.was_packed) {
            // A glyph that found no room is forgotten, so it is treated like one the font lacks.
            font->glyphs_.erase(b.codepoint);
        } else {
            g.x = r.x;
            g.y = r.y;
            g.width = b.width;
            g.height = b.height;
            for (int row = 0; row < b.height; ++row)
                std::memcpy(&font->atlas_[static_cast<size_t>(r.y + row) * kAtlasSize + static_cast<size_t>(r.x)],
                            b.pixels + static_cast<size_t>(row) * static_cast<size_t>(b.width),
                            static_cast<size_t>(b.width));
        }
        std::free(b.pixels);
    }
    return font;
}

// Returns the message along with the font, so the two bakes share no state.
FontBake::Baked FontBake::Bake(const std::string& path) {
    Baked baked;
    baked.font = Font::Load(path, baked.error);
    return baked;
}

// The directory is joined straight to the file name, so it must end in a separator.
FontBake::FontBake()
    : regular_(std::async(engine::kBackgroundLaunch, &FontBake::Bake,
                          std::string(CRICKET_FONT_DIR) + "DejaVuSans.ttf")),
      bold_(std::async(engine::kBackgroundLaunch, &FontBake::Bake,
                       std::string(CRICKET_FONT_DIR) + "DejaVuSans-Bold.ttf")) {}

// Works once, as get() empties the future. If the bold face fails, the regular one has already
// been moved to the caller.
bool FontBake::Take(std::unique_ptr<Font>& regular, std::unique_ptr<Font>& bold, std::string& error) {
    for (auto [font, future] : {std::pair{&regular, &regular_}, std::pair{&bold, &bold_}}) {
        if (!future->valid()) {
            error = "the fonts were taken already";
            return false;
        }
        Baked baked = future->get();
        if (!baked.font) {
            error = baked.error;
            return false;
        }
        *font = std::move(baked.font);
    }
    return true;
}

const Glyph* Font::Find(unsigned codepoint) const {
    auto it = glyphs_.find(codepoint);
    return it == glyphs_.end() ? nullptr : &it->second;
}

// In pixels at the bake size, so a caller scales it by size / kBakeSize as Measure does.
float Font::Kerning(unsigned a, unsigned b) const {
    auto* info = static_cast<stbtt_fontinfo*>(info_.get());
    return static_cast<float>(stbtt_GetCodepointKernAdvance(info, static_cast<int>(a), static_cast<int>(b))) * scale_;
}

float Font::Measure(const std::string& utf8, float size) const {
    float width = 0.0f;
    unsigned previous = 0;
    for (size_t i = 0; i < utf8.size();) {
        unsigned cp = NextCodepoint(utf8, i);
        const Glyph* g = Find(cp);
        if (!g) g = Find('?');
        if (!g) continue;
        // previous is 0 until a glyph has been counted, so the first one gets no kerning.
        if (previous) width += Kerning(previous, cp);
        width += g->advance;
        previous = cp;
    }
    return width * size / kBakeSize;
}

}  // namespace render
