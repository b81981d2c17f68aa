// What the window does with the player's input: window pixels onto the reference layout, keys
// onto the widgets they stand for, and a tap on empty ground for the scene.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/backends/headless/headless_app.h"
#include "engine/backends/window_input.h"
#include "engine/ui/ui_system_impl.h"
#include "platform/ui.h"
#include "test_support.h"

using namespace engine;

namespace {

class WindowInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        app.RegisterScene("Match", [this](Scene& scene) { Build(scene); });
        app.RegisterScene("Menu", [this](Scene& scene) { Build(scene); });
        app.LoadScene("Match");
    }
    void Build(Scene& scene) {
        SceneObject* canvas = scene.CreateObject("Canvas");
        canvas->AddComponent<RectTransform>(At(0, 0, kReferenceWidth, kReferenceHeight));
        SceneObject* hits = scene.CreateObject("Hits", canvas);
        Counting(scene, "Left", hits, At(40, 700, 340, 340));
        Counting(scene, "Right", hits, At(1540, 700, 340, 340));
        Counting(scene, "Pause", canvas, At(900, 24, 120, 96));
        SceneObject* panel = scene.CreateObject("PausePanel", canvas);
        Counting(scene, "Continue", panel, At(700, 400, 520, 120));
        panel->SetActive(false);
    }
    void Counting(Scene& scene, const std::string& name, SceneObject* parent, RectDef def) {
        SceneObject* o = scene.CreateObject(name, parent);
        o->AddComponent<RectTransform>(def);
        o->AddComponent<Button>()->onClick = [this, name] { clicks.push_back(name); };
    }
    static RectDef At(float x, float y, float w, float h) {
        RectDef d;
        d.anchorMin = d.anchorMax = d.pivot = {0.0f, 0.0f};
        d.offset = {x, y};
        d.size = {w, h};
        return d;
    }
    WindowInput Router() const {
        WindowInputConfig config;
        config.bindings = {
            {{WindowKey::Left, WindowKey::A}, {"Canvas/Hits/Left"}},
            {{WindowKey::Right, WindowKey::D}, {"Canvas/Hits/Right"}},
            {{WindowKey::P, WindowKey::Escape}, {"Canvas/PausePanel/Continue", "Canvas/Pause"}},
        };
        return WindowInput(config);
    }
    bool Key(const WindowInput& router, WindowKey key) {
        bool quit = router.KeyDown(app.engine().input(), app.scene(), app.engine().ui(), key);
        app.Step();
        return quit;
    }

    testing_support::TempDir dir;
    HeadlessApp app{EngineConfig{dir.path(), 1, false}};
    std::vector<std::string> clicks;
};

TEST_F(WindowInputTest, ClicksReachTheWidgetUnderThemInAnyWindowShape) {
    struct Case {
        const char* what;
        float width, height;
    };
    const Case windows[] = {{"720p", 1280, 720}, {"ultra-wide", 2560, 1080}, {"portrait", 720, 1280}};
    for (const Case& w : windows) {
        SCOPED_TRACE(w.what);
        clicks.clear();
        WindowInput router = Router();
        router.SetViewport(ReferenceViewport::Fit(w.width, w.height));
        const ReferenceViewport& v = router.viewport();
        // The middle of the right hit button, and a point just outside its left edge.
        router.PointerDown(app.engine().input(), v.ToWindow({1710, 870}));
        router.PointerUp(app.engine().input(), v.ToWindow({1710, 870}));
        app.Step();
        router.PointerDown(app.engine().input(), v.ToWindow({1530, 870}));
        app.Step();
        EXPECT_EQ(clicks, std::vector<std::string>{"Right"});
    }
}

TEST_F(WindowInputTest, KeysPressTheirWidgetsAndSpaceTapsTheGround) {
    WindowInput router = Router();
    struct Case {
        WindowKey key;
        const char* clicked;  // null: no widget
    };
    const Case cases[] = {{WindowKey::Left, "Left"}, {WindowKey::A, "Left"}, {WindowKey::Right, "Right"},
                          {WindowKey::D, "Right"},   {WindowKey::P, "Pause"}, {WindowKey::Space, nullptr},
                          {WindowKey::Return, nullptr}};
    for (const Case& c : cases) {
        clicks.clear();
        EXPECT_FALSE(Key(router, c.key));
        if (c.clicked) {
            EXPECT_EQ(clicks, std::vector<std::string>{c.clicked});
        } else {
            // A tap the scene sees, on no widget.
            EXPECT_TRUE(clicks.empty());
            EXPECT_TRUE(app.engine().input().GetPrimaryDown());
            EXPECT_EQ(app.engine().ui().WidgetAt(app.engine().input().pointerPosition()), nullptr);
        }
    }
    // With the pause panel open the same key reaches its first listed widget that is showing.
    app.scene().FindPath("Canvas/PausePanel")->SetActive(true);
    clicks.clear();
    Key(router, WindowKey::Escape);
    EXPECT_EQ(clicks, std::vector<std::string>{"Continue"});
}

TEST_F(WindowInputTest, EscapeQuitsOnlyFromTheMenuAndDevelopmentKeysPassThrough) {
    WindowInputConfig config;
    WindowInput plain(config);
    EXPECT_FALSE(Key(plain, WindowKey::Escape));
    EXPECT_TRUE(app.engine().input().GetKeyDown(engine::Key::Escape));
    EXPECT_FALSE(Key(plain, WindowKey::Q));
    EXPECT_TRUE(app.engine().input().GetKeyDown(engine::Key::Q));
    // Space is the tap, not the development launcher's key.
    Key(plain, WindowKey::Space);
    EXPECT_FALSE(app.engine().input().GetKeyDown(engine::Key::Space));

    app.LoadScene("Menu");
    EXPECT_TRUE(Key(plain, WindowKey::Escape));
}

TEST_F(WindowInputTest, EmptyGroundAvoidsWidgetsCoveringTheMiddle) {
    // A panel over the whole middle band of the screen.
    SceneObject* blocker = app.scene().CreateObject("Blocker", app.scene().FindPath("Canvas"));
    blocker->AddComponent<RectTransform>(At(0, 300, kReferenceWidth, 700));
    blocker->AddComponent<Button>();
    Vec2 p = WindowInput::EmptyGround(app.engine().ui());
    EXPECT_EQ(app.engine().ui().WidgetAt(p), nullptr);
    EXPECT_TRUE(p.y < 300 || p.y > 1000) << p.y;
}

}  // namespace
