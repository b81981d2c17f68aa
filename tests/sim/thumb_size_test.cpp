// Every control of every scene is big enough for a thumb on a phone held sideways: the reference
// layout is scaled to the screen's height, so a phone 390 CSS pixels high shows a control of
// 149 reference pixels about 54 CSS pixels tall, over the 44 a fingertip needs (and one whose
// browser leaves it 320 high, 44: see ScreenLayoutTest). Hidden controls count here too.
#include <gtest/gtest.h>

#include <string>

#include "core/static_manager.h"
#include "engine/backends/headless/headless_app.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/reference_viewport.h"
#include "platform/ui.h"
#include "scenes/scenes.h"
#include "test_support.h"

using namespace engine;

namespace {

constexpr float kPhoneWidth = 844.0f;
constexpr float kPhoneHeight = 390.0f;
constexpr float kThumb = 44.0f;

TEST(ThumbSizeTest, EveryControlOfEverySceneIsAThumbHighOnAPhone) {
    const float scale = ReferenceViewport::Fit(kPhoneWidth, kPhoneHeight).scale;
    for (const char* name : {scenes::kMenuScene, scenes::kGameScene, scenes::kChallengesScene, scenes::kPracticeScene}) {
        SCOPED_TRACE(name);
        StaticManager::ResetToDefaults();
        testing_support::TempDir dir;
        HeadlessApp app{testing_support::QuietConfig(dir.path(), 5)};
        scenes::RegisterGameScenes(app.engine().runtime());
        app.LoadScene(name);
        int controls = 0;
        for (auto& owned : app.scene().objects()) {
            const Selectable* control = owned->GetComponent<Selectable>();
            const RectTransform* rect = owned->GetComponent<RectTransform>();
            if (!control || !rect) continue;
            ++controls;
            // Shown or not yet: every one of them is tapped at some point.
            const Rect r = rect->ScreenRect();
            EXPECT_GE(r.height * scale, kThumb) << owned->Path() << " is " << r.height * scale << " CSS px high";
            EXPECT_GE(r.width * scale, kThumb) << owned->Path() << " is " << r.width * scale << " CSS px wide";
        }
        EXPECT_GT(controls, 0);
    }
}

}  // namespace
