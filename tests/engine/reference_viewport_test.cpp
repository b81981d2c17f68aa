// The reference layout in windows of every size and aspect: never stretched, filling the whole
// window, and the same mapping both ways for drawing and for the pointer.
#include "engine/ui/reference_viewport.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui.h"

using namespace engine;

namespace {

bool Near(Vec2 a, Vec2 b) { return std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f; }

TEST(ReferenceViewportTest, ScalesTheLayoutEvenlyAndRunsTheScreenOnToEveryEdge) {
    struct Case {
        const char* what;
        float width, height;
        float scale;
        Vec2 screen;  // the window in reference pixels
    };
    const Case cases[] = {
        {"reference size", 1920, 1080, 1.0f, {1920, 1080}},
        {"720p", 1280, 720, 2.0f / 3.0f, {1920, 1080}},
        {"4K", 3840, 2160, 2.0f, {1920, 1080}},
        {"laptop 1366x768: a fraction of a pixel wider", 1366, 768, 768.0f / 1080.0f, {1366 * 1080.0f / 768, 1080}},
        {"phone held sideways, 19.5:9", 2340, 1080, 1.0f, {2340, 1080}},
        {"small phone, 19.5:9", 1560, 720, 2.0f / 3.0f, {2340, 1080}},
        {"phone held sideways, 20:9", 2400, 1080, 1.0f, {2400, 1080}},
        {"ultra-wide", 2560, 1080, 1.0f, {2560, 1080}},
        {"old 4:3 monitor: a taller screen", 1024, 768, 1024.0f / 1920.0f, {1920, 1440}},
        {"tablet 16:10", 2560, 1600, 2560.0f / 1920.0f, {1920, 1200}},
        {"square", 1080, 1080, 0.5625f, {1920, 1920}},
        {"portrait phone", 720, 1280, 0.375f, {1920, 1280 / 0.375f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReferenceViewport v = ReferenceViewport::Fit(c.width, c.height);
        EXPECT_NEAR(v.scale, c.scale, 1e-5f);
        EXPECT_NEAR(v.screen.x, c.screen.x, 0.01f);
        EXPECT_NEAR(v.screen.y, c.screen.y, 0.01f);
        // The reference box always fits whole, one side exactly: nothing designed for 16:9 is cut.
        EXPECT_GE(v.screen.x, kReferenceWidth);
        EXPECT_GE(v.screen.y, kReferenceHeight);
        EXPECT_TRUE(v.screen.x == kReferenceWidth || v.screen.y == kReferenceHeight);
        // The screen's corners are the window's: no bars, and one scale for both axes.
        EXPECT_TRUE(Near(v.ToWindow({0, 0}), {0, 0}));
        EXPECT_TRUE(Near(v.ToWindow(v.screen), {c.width, c.height}));
        EXPECT_TRUE(Near(v.ToReference(v.ToWindow({1234, 567})), {1234, 567}));
        EXPECT_TRUE(Near(v.ToReference({c.width / 2, c.height / 2}), v.screen * 0.5f));
    }
    // A window with no area yet (minimised) maps one to one rather than dividing by zero.
    ReferenceViewport none = ReferenceViewport::Fit(0, 0);
    EXPECT_EQ(none.scale, 1.0f);
    EXPECT_TRUE(Near(none.screen, {kReferenceWidth, kReferenceHeight}));
    EXPECT_TRUE(Near(none.ToReference({10, 20}), {10, 20}));
}

}  // namespace
