#include "render/ui_painter.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "render/font.h"
#include "render/gl.h"

namespace render {

namespace {
// What a new layout entry makes room for: most labels are a line or two of a few words.
constexpr size_t kReservedText = 47;
constexpr size_t kReservedLines = 3;
// More than the labels of any scene.
constexpr size_t kSpareLayouts = 256;
// Twice the quads' corners of the busiest screen of play (the scorecard over the match).
constexpr size_t kReservedVertices = 4096;
}  // namespace


bool UiPainter::Init(GlslTarget target, std::string& error) {
    // Made up front: labels appear in play, where nothing may allocate.
    for (size_t i = 0; i < kSpareLayouts; ++i) AddSpareLayout();
    vertices_.reserve(kReservedVertices);
    program_ = CompileProgram(kUiShader, target, error);
    if (!program_) return false;
    boxProgram_ = CompileProgram(kUiShader, target, error, "#define BOXES\n");
    if (!boxProgram_) return false;
    glyphProgram_ = CompileProgram(kUiShader, target, error, "#define GLYPHS\n");
    if (!glyphProgram_) return false;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    constexpr GLsizei stride = sizeof(Vertex);
    auto attribute = [](GLuint index, GLint count, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    };
    attribute(0, 2, offsetof(Vertex, x));
    attribute(1, 2, offsetof(Vertex, u));
    attribute(2, 4, offsetof(Vertex, r));
    attribute(3, 2, offsetof(Vertex, lx));
    attribute(4, 4, offsetof(Vertex, kind));
    glBindVertexArray(0);
    const unsigned char white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return true;
}

UiPainter::~UiPainter() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (white_) glDeleteTextures(1, &white_);
    for (unsigned p : {program_, boxProgram_, glyphProgram_})
        if (p) glDeleteProgram(p);
}

void UiPainter::Begin(int width, int height) {
    ++frame_;
    width_ = width;
    height_ = height;
    draws_ = 0;
    flushSeconds_ = 0.0;
    vertices_.clear();
    kinds_ = 0;
    texture_ = white_;
}

void UiPainter::Quad(engine::Rect r, engine::Rect uv, engine::Color c, float kind, float radius, unsigned texture) {
    if (texture != texture_ && !vertices_.empty()) Flush();
    texture_ = texture;
    const float hw = r.width * 0.5f, hh = r.height * 0.5f;
    auto v = [&](float fx, float fy) {
        return Vertex{r.x + fx * r.width, r.y + fy * r.height, uv.x + fx * uv.width, uv.y + fy * uv.height,
                      c.r, c.g, c.b, c.a, (fx - 0.5f) * r.width, (fy - 0.5f) * r.height, kind, radius, hw, hh};
    };
    Vertex a = v(0, 0), b = v(1, 0), cc = v(1, 1), d = v(0, 1);
    kinds_ |= 1u << static_cast<unsigned>(kind);
    for (const Vertex& x : {a, b, cc, a, cc, d}) vertices_.push_back(x);
}

void UiPainter::Box(engine::Rect r, engine::Color color, float radius) {
    if (r.width <= 0 || r.height <= 0 || color.a <= 0.0f) return;
    radius = std::min(radius, std::min(r.width, r.height) * 0.5f);
    // A box joins the queued draw whatever its texture, unless that draw is of glyphs: then it
    // starts one of boxes, which its own program draws for less.
    Quad(r, {0, 0, 1, 1}, color, 0.0f, radius, (kinds_ & kGlyphKind) || !texture_ ? white_ : texture_);
}

void UiPainter::Image(engine::Rect r, engine::Color color, unsigned texture) {
    Quad(r, {0, 0, 1, 1}, color, 2.0f, 0.0f, texture);
}

void UiPainter::Glyphs(const Font& font, unsigned atlas, const std::string& line, float x, float baseline, float size,
                       engine::Color c, float grow) {
    const float k = size / Font::kBakeSize;
    const float inv = 1.0f / Font::kAtlasSize;
    unsigned previous = 0;
    for (size_t i = 0; i < line.size();) {
        unsigned cp = NextCodepoint(line, i);
        const Glyph* g = font.Find(cp);
        if (!g) g = font.Find('?');
        if (!g) continue;
        if (previous) x += font.Kerning(previous, cp) * k;
        previous = cp;
        if (g->width > 0) {
            engine::Rect r{x + g->offsetX * k, baseline + g->offsetY * k, g->width * k, g->height * k};
            engine::Rect uv{g->x * inv, g->y * inv, g->width * inv, g->height * inv};
            Quad(r, uv, c, 1.0f, grow, atlas);
        }
        x += g->advance * k;
    }
}

const TextLayout& UiPainter::Layout(const Font& font, const std::string& text, float size, float width,
                                    float height) {
    auto [first, last] = layouts_.equal_range(text);
    for (auto it = first; it != last; ++it) {
        CachedLayout& c = it->second;
        if (c.font == &font && c.size == size && c.width == width && c.height == height) {
            c.usedAt = frame_;
            return c.layout;
        }
    }
    // Drawn neither in this frame nor the last: no label shows it now.
    auto stale = std::find_if(layouts_.begin(), layouts_.end(),
                              [this](const auto& entry) { return entry.second.usedAt < frame_ - 1; });
    auto node = stale != layouts_.end() ? layouts_.extract(stale) : decltype(layouts_)::node_type{};
    if (!node) {
        AddSpareLayout();
        node = layouts_.extract(layouts_.find(std::string()));
    }
    node.key() = text;
    return Fitted(layouts_.insert(std::move(node))->second, font, text, size, width, height);
}

void UiPainter::AddSpareLayout() {
    // Room for the longer texts and lines the entry may be taken over by later. An empty text is
    // never drawn, so the spare's key names none.
    std::string key;
    key.reserve(kReservedText);
    CachedLayout spare;
    spare.usedAt = std::numeric_limits<long>::min() / 2;
    spare.layout.lines.reserve(kReservedLines);
    // The first line is never given back; the others are while a text has fewer lines.
    spare.layout.lines.emplace_back().reserve(kReservedText);
    layouts_.emplace(std::move(key), std::move(spare));
}

const TextLayout& UiPainter::Fitted(CachedLayout& c, const Font& font, const std::string& text, float size,
                                    float width, float height) {
    c.font = &font;
    c.size = size;
    c.width = width;
    c.height = height;
    c.usedAt = frame_;
    FitTextInto(font, text, size, width, height, c.layout);
    return c.layout;
}

void UiPainter::Text(engine::Rect r, const std::string& text, const TextStyle& style) {
    if (!style.font || text.empty() || style.color.a <= 0.0f) return;
    const Font& font = *style.font;
    const TextLayout& layout = Layout(font, text, style.size, r.width, r.height);
    const float k = layout.size / Font::kBakeSize;
    const float lineHeight = layout.size * 1.15f;
    const float blockHeight = lineHeight * static_cast<float>(layout.lines.size() - 1);
    // Centre the block on the box, one line by the middle of its ascent and descent.
    float baseline = r.y + r.height * 0.5f - blockHeight * 0.5f + (font.ascent() + font.descent()) * 0.5f * k;
    for (const std::string& line : layout.lines) {
        float width = font.Measure(line, layout.size);
        float x = r.x;
        if (style.align == engine::TextAlign::Center) x = r.x + (r.width - width) * 0.5f;
        if (style.align == engine::TextAlign::Right) x = r.x + r.width - width;
        if (style.shadow) {
            float d = std::max(1.0f, layout.size * 0.04f);
            Glyphs(font, style.atlas, line, x + d * 0.6f, baseline + d, layout.size,
                   {0.0f, 0.0f, 0.0f, style.color.a * 0.45f}, 0.0f);
            // A thin dark outline keeps light type readable over the pale sky as well as the grass.
            // About two pixels wide whatever the size: the distance field spans kPadding baked pixels per half.
            const float grow = std::clamp(2.0f * Font::kBakeSize / layout.size * 0.5f / Font::kPadding, 0.1f, 0.35f);
            Glyphs(font, style.atlas, line, x, baseline, layout.size, {0.04f, 0.07f, 0.15f, style.color.a * 0.8f},
                   grow);
        }
        Glyphs(font, style.atlas, line, x, baseline, layout.size, style.color, 0.0f);
        baseline += lineHeight;
    }
}

void UiPainter::Flush() {
    if (vertices_.empty()) return;
    const auto start = std::chrono::steady_clock::now();
    const unsigned program = kinds_ == kBoxKind ? boxProgram_ : (kinds_ == kGlyphKind ? glyphProgram_ : program_);
    kinds_ = 0;
    glUseProgram(program);
    glUniform2f(glGetUniformLocation(program, "uScreen"), static_cast<float>(width_), static_cast<float>(height_));
    glUniform1i(glGetUniformLocation(program, "uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    glBindVertexArray(0);
    ++draws_;
    vertices_.clear();
    flushSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace render
