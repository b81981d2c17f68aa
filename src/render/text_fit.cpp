#include "render/text_fit.h"

#include <algorithm>

#include "render/font.h"

namespace render {

namespace {

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> out(1);
    for (char c : text) {
        if (c == '\n')
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

std::vector<std::string> Wrap(const Font& font, const std::string& paragraph, float size, float maxWidth) {
    std::vector<std::string> lines;
    std::string line, word;
    auto flushWord = [&] {
        if (word.empty()) return;
        std::string candidate = line.empty() ? word : line + " " + word;
        if (!line.empty() && font.Measure(candidate, size) > maxWidth) {
            lines.push_back(line);
            line = word;
        } else {
            line = candidate;
        }
        word.clear();
    };
    for (char c : paragraph) {
        if (c == ' ')
            flushWord();
        else
            word += c;
    }
    flushWord();
    lines.push_back(line);
    return lines;
}

}  // namespace

TextLayout FitText(const Font& font, const std::string& text, float size, float maxWidth, float maxHeight) {
    TextLayout layout;
    layout.size = size;
    const std::vector<std::string> paragraphs = SplitLines(text);
    for (int attempt = 0; attempt < 24; ++attempt) {
        const float lineHeight = layout.size * 1.15f;
        const bool wrap = maxHeight >= lineHeight * 2.0f || paragraphs.size() > 1;
        layout.lines.clear();
        for (const std::string& p : paragraphs) {
            if (wrap) {
                for (std::string& l : Wrap(font, p, layout.size, maxWidth)) layout.lines.push_back(std::move(l));
            } else {
                layout.lines.push_back(p);
            }
        }
        float widest = 0.0f;
        for (const std::string& l : layout.lines) widest = std::max(widest, font.Measure(l, layout.size));
        const float height = layout.lines.size() == 1 ? layout.size : lineHeight * static_cast<float>(layout.lines.size());
        if (widest <= maxWidth && height <= maxHeight * 1.05f) break;
        layout.size *= 0.92f;
    }
    return layout;
}

}  // namespace render
