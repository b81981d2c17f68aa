// A damaged font file: refused with one clear line, never read past its end.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "render/font.h"
#include "test_support.h"

namespace {

// Broken variants of a real font are written to a temporary file and loaded one by one. Each must
// give no font and an error that names the file and holds no line break. The intact font is loaded
// last, which shows that the loader does not simply refuse everything.
TEST(DamagedFontTest, ATruncatedOrRandomFontIsRefusedWithOneLine) {
    const std::string good = testing_support::ReadAll(std::string(CRICKET_FONT_DIR) + "DejaVuSans.ttf");
    ASSERT_GT(good.size(), 100000u);
    // The fixed seed makes the noise the same on each run.
    std::mt19937 rng(18);
    std::string noise(4096, '\0');
    for (char& c : noise) c = static_cast<char>(rng());
    std::string tableRunsOff = good;
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"random bytes", noise},
        {"random bytes after a TrueType tag", std::string("\0\1\0\0", 4) + noise},
        {"the first 100 bytes", good.substr(0, 100)},
        {"the first half", good.substr(0, good.size() / 2)},
        {"all but the last byte", good.substr(0, good.size() - 1)},
    };
    testing_support::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.path() + "font.ttf";
        testing_support::WriteAll(path, c.bytes);
        std::string error;
        EXPECT_EQ(render::Font::Load(path, error), nullptr);
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
    std::string error;
    EXPECT_NE(render::Font::Load(std::string(CRICKET_FONT_DIR) + "DejaVuSans.ttf", error), nullptr) << error;
}

}  // namespace
