#include "render/textures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "render/gl.h"

namespace render {

namespace {

struct Rng {
    std::uint32_t s = 0x9E3779B9u;
    float Next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return static_cast<float>(s & 0xFFFFFF) / 16777216.0f;
    }
};

// The crowd's bright summer shirts and its skins.
const float kShirts[8][3] = {{0.95f, 0.95f, 0.95f}, {0.85f, 0.18f, 0.16f}, {0.18f, 0.4f, 0.85f},
                             {0.98f, 0.82f, 0.2f},  {0.25f, 0.65f, 0.3f},  {0.98f, 0.55f, 0.2f},
                             {0.92f, 0.5f, 0.7f},   {0.15f, 0.2f, 0.4f}};
const float kSkins[4][3] = {{0.93f, 0.75f, 0.62f}, {0.78f, 0.57f, 0.42f}, {0.55f, 0.38f, 0.26f}, {0.36f, 0.24f, 0.16f}};

unsigned char Byte(float v) { return static_cast<unsigned char>(v < 0 ? 0 : v > 1 ? 255 : v * 255.0f); }

template <class Shade>
TextureImage Fill(int size, const Shade& shade) {
    TextureImage t{size, size, std::vector<unsigned char>(static_cast<size_t>(size * size * 4))};
    Rng rng;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float rgb[3];
            shade(x, y, rng, rgb);
            size_t i = static_cast<size_t>((y * size + x) * 4);
            t.pixels[i] = Byte(rgb[0]);
            t.pixels[i + 1] = Byte(rgb[1]);
            t.pixels[i + 2] = Byte(rgb[2]);
            t.pixels[i + 3] = 255;
        }
    return t;
}

// A five-pointed gold star on a clear ground, edges smoothed by sampling each pixel 4x4.
TextureImage GoldenStar(int size) {
    TextureImage t{size, size, std::vector<unsigned char>(static_cast<size_t>(size * size * 4))};
    const float pi = 3.14159265f;
    float px[10], py[10];
    for (int i = 0; i < 10; ++i) {
        const float a = -pi * 0.5f + static_cast<float>(i) * pi / 5.0f;
        const float r = i % 2 ? 0.2f : 0.48f;
        px[i] = 0.5f + r * std::cos(a);
        py[i] = 0.53f + r * std::sin(a);
    }
    auto inside = [&](float x, float y, float grow) {
        // Scaling about the centre stands in for an outline of even width.
        x = 0.5f + (x - 0.5f) / grow;
        y = 0.53f + (y - 0.53f) / grow;
        bool in = false;
        for (int i = 0, j = 9; i < 10; j = i++)
            if ((py[i] > y) != (py[j] > y) && x < (px[j] - px[i]) * (y - py[i]) / (py[j] - py[i]) + px[i]) in = !in;
        return in;
    };
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float body = 0.0f, rim = 0.0f;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    const float u = (static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 4.0f) / static_cast<float>(size);
                    const float v = (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 4.0f) / static_cast<float>(size);
                    if (inside(u, v, 0.86f))
                        body += 1.0f / 16.0f;
                    else if (inside(u, v, 1.0f))
                        rim += 1.0f / 16.0f;
                }
            const float v = static_cast<float>(y) / static_cast<float>(size);
            // Bright gold at the top shading to amber, with a dark bronze rim.
            const float gold[3] = {1.0f, 0.86f - 0.18f * v, 0.25f - 0.15f * v};
            const float bronze[3] = {0.45f, 0.28f, 0.05f};
            const float cover = body + rim;
            const size_t i = static_cast<size_t>((y * size + x) * 4);
            for (int k = 0; k < 3; ++k)
                t.pixels[i + static_cast<size_t>(k)] =
                    Byte(cover > 0 ? (gold[k] * body + bronze[k] * rim) / cover : gold[k]);
            t.pixels[i + 3] = Byte(cover);
        }
    return t;
}

// A white mask on a clear ground, alpha from `coverage` (0 to 1) at each texel's centre.
template <class Coverage>
TextureImage Mask(int size, const Coverage& coverage) {
    TextureImage t{size, size, std::vector<unsigned char>(static_cast<size_t>(size * size * 4))};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
            size_t i = static_cast<size_t>((y * size + x) * 4);
            t.pixels[i] = t.pixels[i + 1] = t.pixels[i + 2] = 255;
            t.pixels[i + 3] = Byte(coverage(u, v));
        }
    return t;
}

// A shirt number in block digits of seven bars each, one or two digits across the texture.
TextureImage ShirtNumber(int number) {
    // Bars a to g of each digit: top, top right, bottom right, bottom, bottom left, top left, middle.
    static const unsigned char kBars[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    const std::string digits = std::to_string(std::clamp(number, 0, 99));
    const float n = static_cast<float>(digits.size());
    return Mask(64, [&](float u, float v) {
        const float cellWidth = 0.8f / n;
        const float left = 0.1f;
        const int cell = static_cast<int>((u - left) / cellWidth);
        if (u < left || cell < 0 || cell >= static_cast<int>(digits.size())) return 0.0f;
        // Within the digit's box, with a margin between two digits.
        const float x = ((u - left) - static_cast<float>(cell) * cellWidth) / cellWidth * 1.25f - 0.125f;
        const float y = (v - 0.1f) / 0.8f;
        const unsigned bars = kBars[digits[static_cast<size_t>(cell)] - '0'];
        const float w = 0.2f;
        auto across = [&](float at) { return std::abs(y - at) < w * 0.5f && x > 0.0f && x < 1.0f; };
        auto down = [&](float at, float from, float to) { return std::abs(x - at) < w * 0.5f && y > from && y < to; };
        const bool on = ((bars & 0x01) && across(0.1f)) || ((bars & 0x02) && down(0.9f, 0.05f, 0.52f)) ||
                        ((bars & 0x04) && down(0.9f, 0.48f, 0.95f)) || ((bars & 0x08) && across(0.9f)) ||
                        ((bars & 0x10) && down(0.1f, 0.48f, 0.95f)) || ((bars & 0x20) && down(0.1f, 0.05f, 0.52f)) ||
                        ((bars & 0x40) && across(0.5f));
        return on ? 1.0f : 0.0f;
    });
}

}  // namespace

TextureImage GenerateTexture(const std::string& name) {
    if (name.rfind("ShirtNumber", 0) == 0) return ShirtNumber(std::atoi(name.c_str() + 11));
    if (name == "Net")
        // Netting: diagonal cords a few texels wide on a clear ground, tiled over the panels.
        return Mask(64, [](float u, float v) {
            auto cord = [](float t) {
                const float f = t * 4.0f - std::floor(t * 4.0f);
                return std::min(f, 1.0f - f) < 0.07f;
            };
            return cord(u + v) || cord(u - v + 1.0f) ? 0.9f : 0.0f;
        });
    if (name == "Clouds")
        // Soft white puffs on a clear ground, for the sky's cloud layer.
        return Mask(128, [](float u, float v) {
            float a = 0.0f;
            const float puffs[][3] = {{0.2f, 0.5f, 0.16f}, {0.33f, 0.45f, 0.2f}, {0.48f, 0.52f, 0.15f},
                                      {0.7f, 0.5f, 0.12f}, {0.8f, 0.47f, 0.16f}, {0.9f, 0.53f, 0.1f}};
            for (const auto& p : puffs) {
                const float dx = (u - p[0]) / p[2], dy = (v - p[1]) / (p[2] * 0.55f);
                a = std::max(a, 1.0f - (dx * dx + dy * dy));
            }
            return std::clamp(a * 1.6f, 0.0f, 0.85f);
        });
    if (name == "golden_star") return GoldenStar(64);
    if (name == "Grass")
        return Fill(128, [](int, int, Rng& r, float* c) {
            float v = 0.88f + 0.12f * r.Next();
            c[0] = c[1] = c[2] = v;
        });
    if (name == "Crowd")
        return Fill(128, [](int x, int y, Rng& r, float* c) {
            // Spectators as big as the crowd's figures, four to a row and two rows to a tile:
            // smaller ones shimmer into noise once the stands' tiles shrink with distance.
            const int cellX = x / 32, cellY = y / 64, lx = x % 32, ly = y % 64;
            const int who = (cellX * 5 + cellY * 3) % 8;
            const bool head = ly >= 6 && ly < 22 && lx >= 10 && lx < 22;
            const bool shirt = ly >= 24 && ly < 62 && lx >= 4 && lx < 28;
            const float n = 0.94f + 0.06f * r.Next();
            const float* rgb = head ? kSkins[(who * 3) % 4] : kShirts[who];
            for (int k = 0; k < 3; ++k) c[k] = head || shirt ? rgb[k] * n : 0.3f * n;
        });
    if (name == "CrowdSeats")
        return Fill(64, [](int x, int y, Rng& r, float* c) {
            // Tiers of empty seats, for the stands behind a crowd of figures: plain enough that
            // the gaps between spectators read as seating, not as a second, smaller crowd.
            const int ly = y % 32, lx = x % 8;
            const bool step = ly >= 28;           // the dark riser under each tier
            const bool back = ly < 12;            // the seat backs, lit from above
            const bool gap = lx == 0 && ly < 24;  // between two seats
            float v = step ? 0.32f : back ? 0.72f : 0.6f;
            if (gap) v *= 0.85f;
            v *= 0.97f + 0.03f * r.Next();
            c[0] = v * 0.92f;
            c[1] = v * 0.95f;
            c[2] = v;
        });
    if (name == "CrowdFigure")
        return Fill(8, [](int x, int y, Rng&, float* c) {
            // A column per spectator: a shirt below, a face above; bright summer colours.
            const float* rgb = y < 4 ? kShirts[x] : kSkins[(x * 3) % 4];
            for (int k = 0; k < 3; ++k) c[k] = rgb[k];
        });
    if (name == "Checker")
        return Fill(64, [](int x, int y, Rng&, float* c) {
            float v = ((x / 8 + y / 8) % 2) ? 1.0f : 0.7f;
            c[0] = c[1] = c[2] = v;
        });
    // Kits: one flat cloth. The limbs wrap the texture many times over, so any band in it reads
    // as stripes (or shadow acne) all over the figure.
    struct Kit {
        const char* name;
        float rgb[3];
    };
    for (const Kit& kit : {Kit{"KitMaroon", {0.55f, 0.1f, 0.16f}}, Kit{"KitNavy", {0.12f, 0.18f, 0.45f}},
                           Kit{"KitGreen", {0.1f, 0.45f, 0.22f}}})
        if (name == kit.name)
            return Fill(16, [&kit](int, int, Rng&, float* c) {
                for (int k = 0; k < 3; ++k) c[k] = kit.rgb[k];
            });
    if (name == "AdTicker")
        return Fill(128, [](int x, int y, Rng&, float* c) {
            // Sponsor panels in turn, each with a bright bar of lettering across its middle.
            const int panel = x / 32;
            const float colours[4][3] = {{0.9f, 0.15f, 0.1f}, {0.1f, 0.3f, 0.85f}, {0.98f, 0.8f, 0.1f}, {0.1f, 0.6f, 0.3f}};
            const bool letter = y > 40 && y < 88 && (x % 32) > 4 && (x % 32) < 28 && ((x / 3 + y / 12) % 3 != 0);
            for (int k = 0; k < 3; ++k) c[k] = letter ? 1.0f : colours[panel][k];
        });
    return {};
}

void UploadMipmapped(unsigned internalFormat, unsigned format, int channels, int width, int height,
                     const unsigned char* pixels) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    std::vector<unsigned char> level(pixels, pixels + static_cast<size_t>(width) * height * channels), next;
    for (int mip = 0;; ++mip) {
        glTexImage2D(GL_TEXTURE_2D, mip, static_cast<GLint>(internalFormat), width, height, 0, format,
                     GL_UNSIGNED_BYTE, level.data());
        if (width == 1 && height == 1) break;
        // Each texel of the next level averages the 2x2 block above it (an odd edge repeats).
        const int w = std::max(width / 2, 1), h = std::max(height / 2, 1);
        next.assign(static_cast<size_t>(w) * h * channels, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
                const int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
                for (int c = 0; c < channels; ++c) {
                    auto at = [&](int px, int py) {
                        return static_cast<int>(level[(static_cast<size_t>(py) * width + px) * channels + c]);
                    };
                    const int sum = at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1);
                    next[(static_cast<size_t>(y) * w + x) * channels + c] = static_cast<unsigned char>((sum + 2) / 4);
                }
            }
        level.swap(next);
        width = w;
        height = h;
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

}  // namespace render
