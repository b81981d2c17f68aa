/*
 * Fits text to a box by trying, measuring and shrinking. FitTextInto splits the text at newlines,
 * passes each paragraph to Wrap or keeps it whole, then measures the result and starts over at 92%
 * of the size until it fits or 24 tries are used. Lines are written over the strings already in
 * the layout, with a running count of those in use, so the vector may hold stale entries until the
 * final resize.
 */
#include "render/text_fit.h"

#include <algorithm>
#include <string_view>

#include "render/font.h"

namespace render {

namespace {

// Wraps `paragraph` at spaces onto new lines at the end of `lines`, each new line's storage
// reused: a line grows by its next word and is cut back when that word does not fit.
void Wrap(const Font& font, std::string_view paragraph, float size, float maxWidth, std::vector<std::string>& lines,
          size_t& count) {
    auto newLine = [&]() -> std::string& {
        if (count == lines.size()) lines.emplace_back();
        lines[count].clear();
        return lines[count++];
    };
    // Even an empty paragraph takes a line, so a blank line in the text keeps its height.
    newLine();
    size_t at = 0;
    while (at < paragraph.size()) {
        if (paragraph[at] == ' ') {
            ++at;
            continue;
        }
        size_t end = paragraph.find(' ', at);
        if (end == std::string_view::npos) end = paragraph.size();
        const std::string_view word = paragraph.substr(at, end - at);
        at = end;
        std::string& line = lines[count - 1];
        // A word alone on a line is kept even when too wide; the caller's width check then shrinks
        // the size.
        if (line.empty()) {
            line.assign(word);
            continue;
        }
        const size_t kept = line.size();
        line += ' ';
        line += word;
        // The cut must come before newLine, which may grow `lines` and leave the reference `line`
        // dangling.
        if (font.Measure(line, size) > maxWidth) {
            line.resize(kept);
            newLine().assign(word);
        }
    }
}

}  // namespace

void FitTextInto(const Font& font, const std::string& text, float size, float maxWidth, float maxHeight,
                 TextLayout& layout) {
    layout.size = size;
    const bool paragraphs = text.find('\n') != std::string::npos;
    size_t count = 0;
    for (int attempt = 0; attempt < 24; ++attempt) {
        const float lineHeight = layout.size * 1.15f;
        // Decided afresh at each size: a box 80 high keeps size 40 on one line (92 needed for two)
        // but wraps by 33.9 (78 needed).
        const bool wrap = maxHeight >= lineHeight * 2.0f || paragraphs;
        count = 0;
        for (size_t start = 0;;) {
            const size_t end = text.find('\n', start);
            const std::string_view p = std::string_view(text).substr(start, end == std::string::npos ? std::string::npos : end - start);
            if (wrap) {
                Wrap(font, p, layout.size, maxWidth, layout.lines, count);
            } else {
                if (count == layout.lines.size()) layout.lines.emplace_back();
                layout.lines[count++].assign(p);
            }
            if (end == std::string::npos) break;
            start = end + 1;
        }
        float widest = 0.0f;
        for (size_t i = 0; i < count; ++i) widest = std::max(widest, font.Measure(layout.lines[i], layout.size));
        const float height = count == 1 ? layout.size : lineHeight * static_cast<float>(count);
        if (widest <= maxWidth && height <= maxHeight * 1.05f) break;
        layout.size *= 0.92f;
    }
    layout.lines.resize(count);
}

TextLayout FitText(const Font& font, const std::string& text, float size, float maxWidth, float maxHeight) {
    TextLayout layout;
    FitTextInto(font, text, size, maxWidth, maxHeight, layout);
    return layout;
}

}  // namespace render
