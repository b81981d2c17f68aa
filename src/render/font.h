#pragma once
// A TrueType font baked once into a signed-distance atlas, so text stays crisp at any size.
#include <future>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace render {

struct Glyph {
    // Atlas rectangle in texels and the quad's offset from the pen at the bake size.
    int x = 0, y = 0, width = 0, height = 0;
    float offsetX = 0.0f, offsetY = 0.0f;
    float advance = 0.0f;
};

class Font {
public:
    // Loads and bakes; null (and a message) when the file is missing or unreadable.
    static std::unique_ptr<Font> Load(const std::string& path, std::string& error);

    static constexpr float kBakeSize = 40.0f;
    static constexpr int kAtlasSize = 512;
    // Distance-field spread in texels around each glyph.
    static constexpr int kPadding = 5;

    const std::vector<unsigned char>& atlas() const { return atlas_; }
    // Null for a code point the font lacks (callers fall back to '?').
    const Glyph* Find(unsigned codepoint) const;
    // Metrics at the bake size: ascent above the baseline, descent below (negative).
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }
    float lineGap() const { return lineGap_; }
    // Width of one line at a pixel size.
    float Measure(const std::string& utf8, float size) const;
    float Kerning(unsigned a, unsigned b) const;

private:
    std::vector<unsigned char> fontFile_;
    std::vector<unsigned char> atlas_;
    std::unordered_map<unsigned, Glyph> glyphs_;
    std::shared_ptr<void> info_;
    float scale_ = 1.0f;
    float ascent_ = 0.0f, descent_ = 0.0f, lineGap_ = 0.0f;
};

// The game's two faces, regular and bold, baked on worker threads from construction on: made
// before the window opens, the bakes overlap the window and GL driver start-up.
class FontBake {
public:
    FontBake();
    // Waits for both bakes; false, with `error` set, when a face cannot be loaded.
    bool Take(std::unique_ptr<Font>& regular, std::unique_ptr<Font>& bold, std::string& error);

private:
    struct Baked {
        std::unique_ptr<Font> font;
        std::string error;
    };
    static Baked Bake(const std::string& path);
    std::future<Baked> regular_, bold_;
};

// Decodes the next UTF-8 code point, advancing `i`; bad bytes read as '?'.
unsigned NextCodepoint(const std::string& s, size_t& i);

}  // namespace render
