/*
 * Queues a frame's boxes, glyphs and images as runs of six vertices, cut into batches wherever the
 * texture has to change. Begin empties the queue, Box, Image and Text fill it through Quad, and
 * End closes the last batch and does the GL work. End compares the queue with the copy kept from
 * the last paint, redraws only the box that differs in the widget texture, and then puts that
 * texture on the target through a list of disjoint rectangles. The steps lean on a fixed vertex
 * order within a quad and on the painted copy matching what the texture holds. Init has to succeed
 * before the first Begin.
 */
#include "render/ui_painter.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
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
// Twice the quads' corners of the busiest screen of play (the scorecard over the match), all
// of a frame's draws together.
constexpr size_t kReservedVertices = 16384;
constexpr size_t kReservedBatches = 256;
// Rectangles of the widget layer's cover: a screen of text leaves a few dozen a row.
constexpr size_t kReservedCover = 4096;
// Widens the repaint boxes of QuadBox and ChangedBox. Taken from HudCover rather than set here, so
// the two can't drift apart.
constexpr int kCoverMargin = HudCover::kMargin;

// The widget texture onto the screen, pixel for pixel. It holds premultiplied colour. A plain
// lookup at interpolated coordinates (texel centres, nearest) rather than a fetch by pixel: Mesa's
// software driver blends it on its fast path, a quarter of the cost.
const ShaderSources kCopyShader{R"(
layout(location = 0) in vec2 aPosition;
uniform vec2 uScreen;
out vec2 vUv;
void main() {
    vec2 q = aPosition / uScreen;
    vUv = vec2(q.x, 1.0 - q.y);
    gl_Position = vec4(q.x * 2.0 - 1.0, 1.0 - q.y * 2.0, 0.0, 1.0);
}
)",
                               R"(
in vec2 vUv;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv); }
)"};

// Parts of the widget texture that hold one colour, drawn in it (premultiplied).
const ShaderSources kFlatShader{R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec4 aColor;
uniform vec2 uScreen;
out vec4 vColor;
void main() {
    vColor = aColor;
    vec2 p = aPosition / uScreen * 2.0 - 1.0;
    gl_Position = vec4(p.x, -p.y, 0.0, 1.0);
}
)",
                               R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)"};
}  // namespace


// Returns false at the first program that does not compile, leaving the reason to CompileProgram
// through `error`. What was made by then is freed by the destructor, which skips names still 0.
// Needs a current GL context.
bool UiPainter::Init(GlslTarget target, std::string& error) {
    // Made up front: labels appear in play, where nothing may allocate.
    for (size_t i = 0; i < kSpareLayouts; ++i) AddSpareLayout();
    vertices_.reserve(kReservedVertices);
    // Paint copies the queue into painted_ by assignment, which reuses the capacity: a frame
    // within the reserve is copied without allocating.
    painted_.reserve(kReservedVertices);
    batches_.reserve(kReservedBatches);
    paintedBatches_.reserve(kReservedBatches);
    coverRects_.reserve(kReservedCover);
    // Twelve floats a rectangle: two triangles of three corners, x and y each. The flat ones below
    // add four of colour to each corner, 6 * 6 = 36.
    coverVertices_.reserve(kReservedCover * 12);
    flatVertices_.reserve(kReservedCover * 36);
    copyProgram_ = CompileProgram(kCopyShader, target, error);
    if (!copyProgram_) return false;
    flatProgram_ = CompileProgram(kFlatShader, target, error);
    if (!flatProgram_) return false;
    // One source compiled three ways: as it is for mixed batches, and with BOXES or GLYPHS defined
    // for batches of that kind alone. CloseBatch picks among them.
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
    // The float counts follow the order of Vertex's fields. The last attribute reads kind, radius,
    // hw and hh as one value of four, so these must stay side by side, as must r, g, b and a.
    attribute(0, 2, offsetof(Vertex, x));
    attribute(1, 2, offsetof(Vertex, u));
    attribute(2, 4, offsetof(Vertex, r));
    attribute(3, 2, offsetof(Vertex, lx));
    attribute(4, 4, offsetof(Vertex, kind));
    glGenVertexArrays(1, &coverVao_);
    glGenBuffers(1, &coverVbo_);
    glBindVertexArray(coverVao_);
    glBindBuffer(GL_ARRAY_BUFFER, coverVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    // Six floats a vertex, position then colour, as GatherCover writes them and kFlatShader's two
    // inputs read them.
    glGenVertexArrays(1, &flatVao_);
    glGenBuffers(1, &flatVbo_);
    glBindVertexArray(flatVao_);
    glBindBuffer(GL_ARRAY_BUFFER, flatVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<const void*>(2 * sizeof(float)));
    glBindVertexArray(0);
    // One white texel, bound for batches that need no atlas or image of their own.
    const unsigned char white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // GL's default minifying filter expects mipmaps. This texture has none, so without a plain
    // filter it would count as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return true;
}

// Each name is tested, so a painter whose Init stopped half way, or never ran, can be destroyed
// too. The GL context must still be current when there are names to delete.
UiPainter::~UiPainter() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (white_) glDeleteTextures(1, &white_);
    if (coverVbo_) glDeleteBuffers(1, &coverVbo_);
    if (coverVao_) glDeleteVertexArrays(1, &coverVao_);
    if (flatVbo_) glDeleteBuffers(1, &flatVbo_);
    if (flatVao_) glDeleteVertexArrays(1, &flatVao_);
    if (cacheFbo_) glDeleteFramebuffers(1, &cacheFbo_);
    if (cacheTexture_) glDeleteTextures(1, &cacheTexture_);
    for (unsigned p : {program_, boxProgram_, glyphProgram_, copyProgram_, flatProgram_})
        if (p) glDeleteProgram(p);
}

// Clearing the vectors keeps their capacity. painted_, paintedBatches_ and the cover stay as they
// are: End compares the new queue with the first two, and an unchanged frame is shown through the
// old cover.
void UiPainter::Begin(int width, int height) {
    ++frame_;
    width_ = width;
    height_ = height;
    draws_ = 0;
    flushSeconds_ = 0.0;
    repaintedPixels_ = 0;
    vertices_.clear();
    batches_.clear();
    batchStart_ = 0;
    kinds_ = 0;
    texture_ = white_;
}

// Every shape ends up here as two triangles. uv is the part of the texture shown, kind the shape
// the shader draws, and radius a box's corner or, for a glyph, how far it is grown.
void UiPainter::Quad(engine::Rect r, engine::Rect uv, engine::Color c, float kind, float radius, unsigned texture) {
    // Has to come before texture_ is set, since CloseBatch records the texture of the quads
    // already queued. With nothing queued the texture can simply be swapped.
    if (texture != texture_ && vertices_.size() > batchStart_) CloseBatch();
    texture_ = texture;
    const float hw = r.width * 0.5f, hh = r.height * 0.5f;
    // fx and fy are 0 or 1 and choose the corner. lx and ly are measured from the quad's centre: a
    // box 200 by 40 has its top left corner at (-100, -20), with half sizes 100 and 20.
    auto v = [&](float fx, float fy) {
        return Vertex{r.x + fx * r.width, r.y + fy * r.height, uv.x + fx * uv.width, uv.y + fy * uv.height,
                      c.r, c.g, c.b, c.a, (fx - 0.5f) * r.width, (fy - 0.5f) * r.height, kind, radius, hw, hh};
    };
    Vertex a = v(0, 0), b = v(1, 0), cc = v(1, 1), d = v(0, 1);
    // Set after CloseBatch, which clears the bits for the batch that follows.
    kinds_ |= 1u << static_cast<unsigned>(kind);
    // The first and third vertices are opposite corners. QuadBox, ChangedBox and GatherCover read
    // a quad's extent from those two, so this order can't change alone.
    for (const Vertex& x : {a, b, cc, a, cc, d}) vertices_.push_back(x);
}

void UiPainter::Box(engine::Rect r, engine::Color color, float radius) {
    if (r.width <= 0 || r.height <= 0 || color.a <= 0.0f) return;
    // At most half the shorter side, where the corners meet: a box 200 by 40 asked for a radius of
    // 30 gets 20.
    radius = std::min(radius, std::min(r.width, r.height) * 0.5f);
    // A box joins the queued draw whatever its texture, unless that draw is of glyphs: then it
    // starts one of boxes, which its own program draws for less.
    Quad(r, {0, 0, 1, 1}, color, 0.0f, radius, (kinds_ & kGlyphKind) || !texture_ ? white_ : texture_);
}

// Kind 2 has no program of its own, so a batch with an image in it is drawn by program_, boxes
// that joined it included.
void UiPainter::Image(engine::Rect r, engine::Color color, unsigned texture) {
    Quad(r, {0, 0, 1, 1}, color, 2.0f, 0.0f, texture);
}

// Walks the line with x as the pen, queuing one quad a visible glyph. Offsets, sizes and advances
// are in baked pixels, and k scales them to the size asked for.
void UiPainter::Glyphs(const Font& font, unsigned atlas, const std::string& line, float x, float baseline, float size,
                       engine::Color c, float grow) {
    const float k = size / Font::kBakeSize;
    const float inv = 1.0f / Font::kAtlasSize;
    unsigned previous = 0;
    for (size_t i = 0; i < line.size();) {
        // Moves i on past the character; the loop has no step of its own.
        unsigned cp = NextCodepoint(line, i);
        const Glyph* g = font.Find(cp);
        // A character the font lacks is drawn as '?'. If that is lacking too, it is passed over
        // without moving the pen.
        if (!g) g = font.Find('?');
        if (!g) continue;
        // 0 stands for the start of the line, where there is no pair to kern. The pair is looked
        // up by the characters of the text, even where '?' is drawn instead.
        if (previous) x += font.Kerning(previous, cp) * k;
        previous = cp;
        // A blank such as a space has no quad but still moves the pen.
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
    // One text may be drawn in several boxes, so the entries under it are told apart by font, size
    // and box. The floats are compared exactly: a box that changes size by a fraction is a new
    // layout.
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
    // Taking the node out keeps its strings and lines with their storage, and a map's key can be
    // changed only while its node is out.
    auto node = stale != layouts_.end() ? layouts_.extract(stale) : decltype(layouts_)::node_type{};
    // Everything is in use: the map grows by one spare, found by its empty key.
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
    // Far below any frame number, so a spare counts as stale from the first frame. Half the
    // minimum leaves room for arithmetic on it.
    spare.usedAt = std::numeric_limits<long>::min() / 2;
    spare.layout.lines.reserve(kReservedLines);
    // The first line is never given back; the others are while a text has fewer lines.
    spare.layout.lines.emplace_back().reserve(kReservedText);
    // Moved, not copied: a copy need not keep the reserved capacity.
    layouts_.emplace(std::move(key), std::move(spare));
}

const TextLayout& UiPainter::Fitted(CachedLayout& c, const Font& font, const std::string& text, float size,
                                    float width, float height) {
    // These are the values asked for, which Layout looks the entry up by. The size the text was
    // fitted at is in c.layout, and Text draws with that one.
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
    // The distance from the first baseline to the last: 0 for one line, 46 for two lines at size
    // 40. The layout must have at least one line, as the count is unsigned.
    const float blockHeight = lineHeight * static_cast<float>(layout.lines.size() - 1);
    // Centre the block on the box, one line by the middle of its ascent and descent.
    float baseline = r.y + r.height * 0.5f - blockHeight * 0.5f + (font.ascent() + font.descent()) * 0.5f * k;
    for (const std::string& line : layout.lines) {
        float width = font.Measure(line, layout.size);
        float x = r.x;
        if (style.align == engine::TextAlign::Center) x = r.x + (r.width - width) * 0.5f;
        if (style.align == engine::TextAlign::Right) x = r.x + r.width - width;
        if (style.shadow) {
            // The shadow falls down and a little to the right: 2 pixels and 1.2 at size 50, and
            // never less than 1 pixel down, which holds below size 25.
            float d = std::max(1.0f, layout.size * 0.04f);
            Glyphs(font, style.atlas, line, x + d * 0.6f, baseline + d, layout.size,
                   {0.0f, 0.0f, 0.0f, style.color.a * 0.45f}, 0.0f);
            // A thin dark outline keeps light type readable over the pale sky as well as the grass.
            // About two pixels wide whatever the size: the distance field spans kPadding baked pixels per half.
            const float grow = std::clamp(2.0f * Font::kBakeSize / layout.size * 0.5f / Font::kPadding, 0.1f, 0.35f);
            Glyphs(font, style.atlas, line, x, baseline, layout.size, {0.04f, 0.07f, 0.15f, style.color.a * 0.8f},
                   grow);
        }
        // Last, over the shadow and the outline: quads are drawn in the order they are queued.
        Glyphs(font, style.atlas, line, x, baseline, layout.size, style.color, 0.0f);
        baseline += lineHeight;
    }
}

void UiPainter::CloseBatch() {
    if (vertices_.size() == batchStart_) return;
    // The narrower programs serve only when a single bit is set. A box (1) and an image (4) in one
    // batch make 5, which goes to program_.
    const unsigned program = kinds_ == kBoxKind ? boxProgram_ : (kinds_ == kGlyphKind ? glyphProgram_ : program_);
    kinds_ = 0;
    batches_.push_back({program, texture_, batchStart_, vertices_.size() - batchStart_});
    batchStart_ = vertices_.size();
}

UiPainter::PixelBox UiPainter::QuadBox(size_t firstVertex) const {
    // A quad's corners are its first and third vertices.
    const Vertex& a = vertices_[firstVertex];
    // Rounded outward to whole pixels: a quad from 10.3 to 20.6 covers 10 to 21 before the margin.
    // The min and max also allow for a quad of negative width or height.
    const Vertex& c = vertices_[firstVertex + 2];
    return {static_cast<int>(std::floor(std::min(a.x, c.x))) - kCoverMargin,
            static_cast<int>(std::floor(std::min(a.y, c.y))) - kCoverMargin,
            static_cast<int>(std::ceil(std::max(a.x, c.x))) + kCoverMargin,
            static_cast<int>(std::ceil(std::max(a.y, c.y))) + kCoverMargin};
}

bool UiPainter::ChangedBox(PixelBox& box) const {
    // Without a painted texture of this size, or with other batches, quads can't be matched one to
    // one and the whole screen is repainted. Textures are compared by name, so new pixels under
    // the same name are not seen as a change.
    if (!cacheValid_ || cacheWidth_ != width_ || cacheHeight_ != height_ || batches_ != paintedBatches_ ||
        vertices_.size() != painted_.size()) {
        box = {0, 0, width_, height_};
        return true;
    }
    bool changed = false;
    for (size_t q = 0; q + 6 <= vertices_.size(); q += 6) {
        // Vertex is all floats with no gaps, so its bytes can be compared. A difference that
        // changes no pixel, such as 0 and -0, costs a repaint and nothing more.
        if (std::memcmp(&vertices_[q], &painted_[q], 6 * sizeof(Vertex)) == 0) continue;
        // Where the quad was and where it is now.
        const Vertex& a = painted_[q];
        const Vertex& c = painted_[q + 2];
        PixelBox old{static_cast<int>(std::floor(std::min(a.x, c.x))) - kCoverMargin,
                     static_cast<int>(std::floor(std::min(a.y, c.y))) - kCoverMargin,
                     static_cast<int>(std::ceil(std::max(a.x, c.x))) + kCoverMargin,
                     static_cast<int>(std::ceil(std::max(a.y, c.y))) + kCoverMargin};
        PixelBox now = QuadBox(q);
        // The first changed quad starts the box, so what the caller passed in never counts. Later
        // ones only widen it: a quad moved from x 10..30 to 50..70 gives 10..70 and the margins,
        // clearing the old place as well as filling the new.
        if (!changed) box = old;
        changed = true;
        box = {std::min({box.x0, old.x0, now.x0}), std::min({box.y0, old.y0, now.y0}),
               std::max({box.x1, old.x1, now.x1}), std::max({box.y1, old.y1, now.y1})};
    }
    return changed;
}

// Makes the widget texture on first use and gives it new storage when the screen's size changes.
// Runs before ChangedBox, which relies on cacheValid_ being cleared here.
void UiPainter::EnsureCache() {
    if (cacheFbo_ && cacheWidth_ == width_ && cacheHeight_ == height_) return;
    if (!cacheFbo_) {
        glGenFramebuffers(1, &cacheFbo_);
        glGenTextures(1, &cacheTexture_);
    }
    cacheWidth_ = width_;
    cacheHeight_ = height_;
    // The new storage does not hold the painted quads, so the next comparison must ask for the
    // whole screen.
    cacheValid_ = false;
    glBindTexture(GL_TEXTURE_2D, cacheTexture_);
    AllocateScreenTexture(width_, height_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, cacheFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, cacheTexture_, 0);
}

void UiPainter::Paint(const PixelBox& box) {
    const int x0 = std::clamp(box.x0, 0, width_), x1 = std::clamp(box.x1, 0, width_);
    const int y0 = std::clamp(box.y0, 0, height_), y1 = std::clamp(box.y1, 0, height_);
    // A change wholly off the screen ends here. painted_ is left alone, so the next frame is still
    // compared with what the texture really holds.
    if (x1 <= x0 || y1 <= y0) return;
    glBindFramebuffer(GL_FRAMEBUFFER, cacheFbo_);
    glViewport(0, 0, width_, height_);
    // GL's rows count from the bottom.
    glEnable(GL_SCISSOR_TEST);
    // On a screen 1080 high, rows 100 to 150 from the top start at 930 from the bottom.
    glScissor(x0, height_ - y1, x1 - x0, y1 - y0);
    glClearColor(0, 0, 0, 0);
    // The clear obeys the scissor, so only the box is emptied. All batches are then drawn again,
    // but they land only inside it, and the pixels around it stay.
    glClear(GL_COLOR_BUFFER_BIT);
    // Premultiplied: over a clear texture, colour times alpha; alpha as over-compositing adds it.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (!vertices_.empty()) {
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                     GL_STREAM_DRAW);
        glActiveTexture(GL_TEXTURE0);
        for (const Batch& b : batches_) {
            glUseProgram(b.program);
            // Uniforms belong to a program, so they are set for each batch's own.
            glUniform2f(glGetUniformLocation(b.program, "uScreen"), static_cast<float>(width_),
                        static_cast<float>(height_));
            glUniform1i(glGetUniformLocation(b.program, "uTexture"), 0);
            glBindTexture(GL_TEXTURE_2D, b.texture);
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
            ++draws_;
        }
        glBindVertexArray(0);
    }
    // Must be off before DrawCover, whose blits and draws the scissor would cut too.
    glDisable(GL_SCISSOR_TEST);
    repaintedPixels_ = static_cast<long>(x1 - x0) * (y1 - y0);
    // From here on these describe the texture's contents, the base of the next frame's comparison.
    painted_ = vertices_;
    paintedBatches_ = batches_;
    cacheValid_ = true;
}

// Hands the quads to cover_ in drawing order and turns the rectangles it returns into vertices.
// Called only after a change; other frames reuse the lists.
void UiPainter::GatherCover() {
    cover_.Reset(width_, height_);
    for (size_t q = 0; q + 6 <= vertices_.size(); q += 6) {
        // A quad's corners are its first and third vertices.
        const Vertex& a = vertices_[q];
        const Vertex& c = vertices_[q + 2];
        CoverQuad quad;
        quad.x0 = std::min(a.x, c.x);
        quad.y0 = std::min(a.y, c.y);
        quad.x1 = std::max(a.x, c.x);
        quad.y1 = std::max(a.y, c.y);
        // Kind, colour and radius are the same in all six vertices, so the first one speaks for
        // the quad.
        quad.plainBox = a.kind == 0.0f;
        quad.color = {a.r, a.g, a.b, a.a};
        quad.radius = a.radius;
        cover_.Add(quad);
    }
    cover_.Finish(coverRects_);
    coverVertices_.clear();
    flatVertices_.clear();
    coveredPixels_ = 0;
    for (const CoverRect& r : coverRects_) {
        coveredPixels_ += static_cast<long>(r.x1 - r.x0) * (r.y1 - r.y0);
        const float x0 = static_cast<float>(r.x0), x1 = static_cast<float>(r.x1);
        const float y0 = static_cast<float>(r.y0), y1 = static_cast<float>(r.y1);
        // Opaque rectangles get no vertices: DrawCover blits them straight from coverRects_.
        if (r.kind == CoverKind::Blended) {
            for (float v : {x0, y0, x1, y0, x1, y1, x0, y0, x1, y1, x0, y1}) coverVertices_.push_back(v);
        } else if (r.kind == CoverKind::Flat) {
            const engine::Color& k = r.premultiplied;
            for (auto [x, y] : {std::pair{x0, y0}, {x1, y0}, {x1, y1}, {x0, y0}, {x1, y1}, {x0, y1}})
                for (float v : {x, y, k.r, k.g, k.b, k.a}) flatVertices_.push_back(v);
        }
    }
}

void UiPainter::DrawCover(unsigned framebuffer) {
    // Opaque parts: the texture's pixels as they are, which the driver copies without a shader.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, cacheFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    for (const CoverRect& r : coverRects_) {
        if (r.kind != CoverKind::Opaque) continue;
        // GL's rows count from the bottom.
        glBlitFramebuffer(r.x0, height_ - r.y1, r.x1, height_ - r.y0, r.x0, height_ - r.y1, r.x1, height_ - r.y0,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
        ++draws_;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width_, height_);
    // Premultiplied colour over the scene.
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Uploads one vertex list and draws it in a single call. An empty list costs nothing.
    auto draw = [this](unsigned program, unsigned vao, unsigned vbo, const std::vector<float>& vertices,
                       size_t floatsPerVertex) {
        if (vertices.empty()) return;
        glUseProgram(program);
        glUniform2f(glGetUniformLocation(program, "uScreen"), static_cast<float>(width_),
                    static_cast<float>(height_));
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                     GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size() / floatsPerVertex));
        ++draws_;
    };
    draw(flatProgram_, flatVao_, flatVbo_, flatVertices_, 6);
    glUseProgram(copyProgram_);
    // glUniform1i acts on the program in use, so the copy program is selected here before `draw`
    // selects it again.
    glUniform1i(glGetUniformLocation(copyProgram_, "uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, cacheTexture_);
    draw(copyProgram_, coverVao_, coverVbo_, coverVertices_, 2);
    glBindVertexArray(0);
}

// The order matters: EnsureCache may invalidate the texture, ChangedBox reads that, and Paint then
// overwrites the copy ChangedBox compares with. An unchanged frame goes straight to DrawCover.
void UiPainter::End(unsigned framebuffer) {
    // Quads queued since the last texture change belong to no batch until this call.
    CloseBatch();
    const auto start = std::chrono::steady_clock::now();
    EnsureCache();
    PixelBox changed{};
    if (ChangedBox(changed)) {
        Paint(changed);
        GatherCover();
    }
    DrawCover(framebuffer);
    // The time the calls take on this thread; the driver may still be drawing.
    flushSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace render
