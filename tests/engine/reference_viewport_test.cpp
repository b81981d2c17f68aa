// The reference layout in windows of every size and aspect: whole, centred, never stretched, and
// the same mapping both ways for drawing and for the pointer.
#include "engine/ui/reference_viewport.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui.h"

using namespace engine;

namespace {

bool Near(Vec2 a, Vec2 b) { return std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f; }

TEST(ReferenceViewportTest, FitsTheLayoutWholeAndCentredInAnyWindow) {
    struct Case {
        const char* what;
        float width, height;
        float scale;
        Vec2 offset;
    };
    const Case cases[] = {
        {"reference size", 1920, 1080, 1.0f, {0, 0}},
        {"720p", 1280, 720, 2.0f / 3.0f, {0, 0}},
        {"4K", 3840, 2160, 2.0f, {0, 0}},
        {"laptop 1366x768: a fraction of a pixel left over",
         1366,
         768,
         768.0f / 1080.0f,
         {(1366 - 1920 * 768.0f / 1080.0f) / 2, 0}},
        {"ultra-wide: bars left and right", 2560, 1080, 1.0f, {320, 0}},
        {"phone held sideways, 20:9", 2400, 1080, 1.0f, {240, 0}},
        {"old 4:3 monitor: bars above and below",
         1024,
         768,
         1024.0f / 1920.0f,
         {0, (768 - 1080 * 1024.0f / 1920.0f) / 2}},
        {"square: bars above and below", 1080, 1080, 0.5625f, {0, 236.25f}},
        {"portrait phone", 720, 1280, 0.375f, {0, 437.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReferenceViewport v = ReferenceViewport::Fit(c.width, c.height);
        EXPECT_NEAR(v.scale, c.scale, 1e-5f);
        EXPECT_TRUE(Near(v.offset, c.offset)) << v.offset.x << "," << v.offset.y;
        // The layout's corners land on the fitted box, inside the window, and a point goes there
        // and back unchanged.
        Vec2 topLeft = v.ToWindow({0, 0});
        Vec2 bottomRight = v.ToWindow({kReferenceWidth, kReferenceHeight});
        EXPECT_TRUE(Near(topLeft, c.offset));
        EXPECT_TRUE(Near(bottomRight, c.offset + Vec2(kReferenceWidth, kReferenceHeight) * c.scale));
        EXPECT_GE(topLeft.x, -0.01f);
        EXPECT_GE(topLeft.y, -0.01f);
        EXPECT_LE(bottomRight.x, c.width + 0.01f);
        EXPECT_LE(bottomRight.y, c.height + 0.01f);
        // One edge pair always touches the window: the layout is as large as it can be.
        EXPECT_TRUE(std::abs(bottomRight.x - topLeft.x - c.width) < 0.01f ||
                    std::abs(bottomRight.y - topLeft.y - c.height) < 0.01f);
        EXPECT_TRUE(Near(v.ToReference(v.ToWindow({1234, 567})), {1234, 567}));
        // The window's centre is the layout's centre.
        EXPECT_TRUE(
            Near(v.ToReference({c.width / 2, c.height / 2}), {kReferenceWidth / 2, kReferenceHeight / 2}));
    }
    // A window with no area yet (minimised) maps one to one rather than dividing by zero.
    ReferenceViewport none = ReferenceViewport::Fit(0, 0);
    EXPECT_EQ(none.scale, 1.0f);
    EXPECT_TRUE(Near(none.ToReference({10, 20}), {10, 20}));
}

}  // namespace
