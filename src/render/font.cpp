#include "render/font.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace render {

unsigned NextCodepoint(const std::string& s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned c = byte(i++);
    if (c < 0x80) return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0 || i + static_cast<size_t>(extra) > s.size()) return '?';
    unsigned cp = c & (0x3Fu >> extra);
    for (int k = 0; k < extra; ++k) {
        unsigned b = byte(i);
        if ((b & 0xC0) != 0x80) return '?';
        cp = (cp << 6) | (b & 0x3F);
        ++i;
    }
    return cp;
}

std::unique_ptr<Font> Font::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the font " + path;
        return nullptr;
    }
    auto font = std::unique_ptr<Font>(new Font());
    font->fontFile_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    auto info = std::make_shared<stbtt_fontinfo>();
    if (font->fontFile_.empty() ||
        !stbtt_InitFont(info.get(), font->fontFile_.data(), stbtt_GetFontOffsetForIndex(font->fontFile_.data(), 0))) {
        error = "not a TrueType font: " + path;
        return nullptr;
    }
    font->info_ = info;
    font->scale_ = stbtt_ScaleForPixelHeight(info.get(), kBakeSize);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(info.get(), &ascent, &descent, &gap);
    font->ascent_ = static_cast<float>(ascent) * font->scale_;
    font->descent_ = static_cast<float>(descent) * font->scale_;
    font->lineGap_ = static_cast<float>(gap) * font->scale_;

    // Latin-1 and the few symbols the screens use.
    std::vector<unsigned> codepoints;
    for (unsigned c = 32; c < 127; ++c) codepoints.push_back(c);
    for (unsigned c = 160; c < 256; ++c) codepoints.push_back(c);
    for (unsigned c : {0x2013u, 0x2014u, 0x2022u, 0x2026u, 0x2190u, 0x2192u, 0x2605u, 0x2606u, 0x25B2u, 0x25BCu,
                       0x2713u, 0x00D7u})
        codepoints.push_back(c);

    struct Bitmap {
        unsigned codepoint;
        unsigned char* pixels;
        int width, height, xoff, yoff;
    };
    std::vector<Bitmap> bitmaps;
    std::vector<stbrp_rect> rects;
    const unsigned char onEdge = 128;
    const float distanceScale = 128.0f / kPadding;
    for (unsigned cp : codepoints) {
        int glyph = stbtt_FindGlyphIndex(info.get(), static_cast<int>(cp));
        if (glyph == 0 && cp != ' ') continue;
        Bitmap b{cp, nullptr, 0, 0, 0, 0};
        b.pixels = stbtt_GetGlyphSDF(info.get(), font->scale_, glyph, kPadding, onEdge, distanceScale, &b.width,
                                     &b.height, &b.xoff, &b.yoff);
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(info.get(), glyph, &advance, &bearing);
        Glyph g;
        g.advance = static_cast<float>(advance) * font->scale_;
        g.offsetX = static_cast<float>(b.xoff);
        g.offsetY = static_cast<float>(b.yoff);
        font->glyphs_[cp] = g;
        stbrp_rect r{};
        r.id = static_cast<int>(bitmaps.size());
        r.w = b.width + 1;
        r.h = b.height + 1;
        rects.push_back(r);
        bitmaps.push_back(b);
    }
    std::vector<stbrp_node> nodes(kAtlasSize);
    stbrp_context pack;
    stbrp_init_target(&pack, kAtlasSize, kAtlasSize, nodes.data(), static_cast<int>(nodes.size()));
    stbrp_pack_rects(&pack, rects.data(), static_cast<int>(rects.size()));
    font->atlas_.assign(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
    for (const stbrp_rect& r : rects) {
        Bitmap& b = bitmaps[static_cast<size_t>(r.id)];
        Glyph& g = font->glyphs_[b.codepoint];
        if (!r.was_packed) {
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
        if (b.pixels) stbtt_FreeSDF(b.pixels, nullptr);
    }
    return font;
}

const Glyph* Font::Find(unsigned codepoint) const {
    auto it = glyphs_.find(codepoint);
    return it == glyphs_.end() ? nullptr : &it->second;
}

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
        if (previous) width += Kerning(previous, cp);
        width += g->advance;
        previous = cp;
    }
    return width * size / kBakeSize;
}

}  // namespace render
