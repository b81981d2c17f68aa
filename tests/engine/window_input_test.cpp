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
    // The match HUD's shape: hit buttons in the bottom corners, pause at the top middle, the
    // pause panel's button in the middle, all anchored to a canvas over the whole screen.
    void Build(Scene& scene) {
        SceneObject* canvas = scene.CreateObject("Canvas");
        canvas->AddComponent<RectTransform>(Anchor({0, 0}, {1, 1}, {0, 0}, {0, 0}));
        SceneObject* hits = scene.CreateObject("Hits", canvas);
        Counting(scene, "Left", hits, Anchor({0, 1}, {0, 1}, {40, -40}, {340, 340}));
        Counting(scene, "Right", hits, Anchor({1, 1}, {1, 1}, {-40, -40}, {340, 340}));
        Counting(scene, "Pause", canvas, Anchor({0.5f, 0}, {0.5f, 0}, {0, 24}, {120, 96}));
        SceneObject* panel = scene.CreateObject("PausePanel", canvas);
        Counting(scene, "Continue", panel, Anchor({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {520, 120}));
        panel->SetActive(false);
    }
    void Counting(Scene& scene, const std::string& name, SceneObject* parent, RectDef def) {
        SceneObject* o = scene.CreateObject(name, parent);
        o->AddComponent<RectTransform>(def);
        o->AddComponent<Button>()->onClick = [this, name] { clicks.push_back(name); };
    }
    // Anchored between two fractions of the parent, with the pivot at the first.
    static RectDef Anchor(Vec2 anchorMin, Vec2 anchorMax, Vec2 offset, Vec2 size) {
        RectDef d;
        d.anchorMin = d.pivot = anchorMin;
        d.anchorMax = anchorMax;
        d.offset = offset;
        d.size = size;
        return d;
    }
    static RectDef At(float x, float y, float w, float h) { return Anchor({0, 0}, {0, 0}, {x, y}, {w, h}); }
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
    HeadlessApp app{testing_support::QuietConfig(dir.path(), 1)};
    std::vector<std::string> clicks;
};

TEST_F(WindowInputTest, ClicksReachTheWidgetUnderThemInAnyWindowShape) {
    struct Case {
        const char* what;
        float width, height;
    };
    const Case windows[] = {{"16:9, 720p", 1280, 720},          {"16:9, 1080p", 1920, 1080},
                            {"laptop 1366x768", 1366, 768},      {"phone sideways 19.5:9", 2340, 1080},
                            {"small phone 19.5:9", 1560, 720},   {"phone sideways 20:9", 2400, 1080},
                            {"ultra-wide 21:9", 2560, 1080},     {"4:3", 1024, 768},
                            {"tablet 16:10", 2560, 1600},        {"portrait", 720, 1280}};
    for (const Case& w : windows) {
        SCOPED_TRACE(w.what);
        clicks.clear();
        WindowInput router = Router();
        router.FitWindow(w.width, w.height, app.engine().ui());
        const float s = router.viewport().scale;
        auto click = [&](float x, float y) {
            router.PointerDown(app.engine().input(), {x, y});
            router.PointerUp(app.engine().input(), {x, y});
            app.Step();
        };
        // In window pixels: the hit buttons stand 40 reference pixels in from the window's own
        // corners, whatever its shape. Two pixels inside each button's outer corner is the button;
        // two pixels past it, between the button and the window's edge, is nothing.
        const float inset = 40 * s;
        click(w.width - inset - 2, w.height - inset - 2);
        click(w.width - inset + 2, w.height - inset - 2);
        click(inset + 2, w.height - inset - 2);
        click(inset - 2, w.height - inset - 2);
        // The pause button stays in the middle of the top edge.
        click(w.width / 2, 24 * s + 2);
        click(w.width / 2, 24 * s - 2);
        EXPECT_EQ(clicks, (std::vector<std::string>{"Right", "Left", "Pause"}));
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

TEST_F(WindowInputTest, AControllerBatsInADeliveryAndMovesAFocusThroughMenus) {
    WindowInput router = Router();
    auto pad = [&](PadButton button) {
        router.PadButtonDown(app.engine().input(), app.scene(), app.engine().ui(), button);
        app.Step();
    };
    // In a delivery (the hit buttons showing): either shoulder or any face button hits, on its side.
    const struct {
        PadButton button;
        const char* clicked;
    } hits[] = {{PadButton::LeftShoulder, "Left"}, {PadButton::West, "Left"},  {PadButton::RightShoulder, "Right"},
                {PadButton::East, "Right"},        {PadButton::South, "Right"}, {PadButton::Start, "Pause"}};
    for (const auto& h : hits) {
        clicks.clear();
        pad(h.button);
        EXPECT_EQ(clicks, std::vector<std::string>{h.clicked});
    }

    // A menu: three buttons in a row and one under the middle one.
    app.scene().FindPath("Canvas/Hits")->SetActive(false);
    app.scene().FindPath("Canvas/Pause")->SetActive(false);
    SceneObject* canvas = app.scene().FindPath("Canvas");
    Counting(app.scene(), "A", canvas, At(200, 400, 300, 120));
    Counting(app.scene(), "B", canvas, At(800, 400, 300, 120));
    Counting(app.scene(), "C", canvas, At(1400, 400, 300, 120));
    Counting(app.scene(), "D", canvas, At(800, 700, 300, 120));
    Vec2 focus;
    EXPECT_FALSE(router.Focus(app.engine().ui(), focus));
    clicks.clear();
    // Nothing focused: South taps the ground, as a tap to go on would.
    pad(PadButton::South);
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(app.engine().input().GetPrimaryDown());
    const struct {
        PadButton move;
        const char* focused;
    } moves[] = {{PadButton::Right, "A"}, {PadButton::Right, "B"}, {PadButton::Down, "D"}, {PadButton::Down, "D"},
                 {PadButton::Up, "B"},    {PadButton::Right, "C"}, {PadButton::Right, "C"}, {PadButton::Left, "B"}};
    for (const auto& m : moves) {
        pad(m.move);
        ASSERT_TRUE(router.Focus(app.engine().ui(), focus));
        EXPECT_EQ(app.engine().ui().WidgetAt(focus)->object().name(), m.focused);
    }
    clicks.clear();
    pad(PadButton::South);
    EXPECT_EQ(clicks, std::vector<std::string>{"B"});
    // A focused control that closes takes the focus with it.
    app.scene().FindPath("Canvas/B")->SetActive(false);
    EXPECT_FALSE(router.Focus(app.engine().ui(), focus));
}
