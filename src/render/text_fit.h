#pragma once
// How a label's text is laid out in its box; no GL, so the layout can be checked headless.
#include <string>
#include <vector>

namespace render {

class Font;

// How a text fits a box: lines and the size they are drawn at.
struct TextLayout {
    std::vector<std::string> lines;
    float size = 0.0f;
};

// Wraps at spaces when the box has room for more than one line, and shrinks the size until
// every line fits the width and the lines fit the height.
TextLayout FitText(const Font& font, const std::string& text, float size, float maxWidth, float maxHeight);
// The same into `layout`, whose storage is reused: short lines then allocate nothing.
void FitTextInto(const Font& font, const std::string& text, float size, float maxWidth, float maxHeight,
                 TextLayout& layout);

// Big type reads better bold; small type stays regular so it does not clog. The size is in
// reference pixels (the 1920x1080 layout).
inline bool DrawnBold(float referenceSize) { return referenceSize >= 34.0f; }

}  // namespace render
