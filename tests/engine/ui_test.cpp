// Widget layout and press routing: what the player's tap reaches.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/backends/headless/headless_app.h"
#include "engine/ui/ui_system_impl.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "test_support.h"

using namespace engine;

namespace {

// What the input told the scene in the last frame.
class TapWatcher : public Behaviour {
public:
    // Copies the input's answers during the frame, so the test can look at them after the step.
    // Both are overwritten on each update and so describe the latest frame only.
    void Update() override {
        tap = input().GetPrimaryDown();
        onWidget = input().GetPrimaryDownOnWidget();
    }
    bool tap = false;
    bool onWidget = false;
};

// Builds widgets on a headless app and sends presses to them. The counting buttons write their
// names to `clicks` in the order they fire, so one list shows which button got a press, how often
// and in what order.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        app.RegisterScene("Empty", [](Scene&) {});
        app.LoadScene("Empty");
    }

    SceneObject* Widget(const std::string& name, SceneObject* parent, RectDef def) {
        SceneObject* o = app.scene().CreateObject(name, parent);
        o->AddComponent<RectTransform>(def);
        return o;
    }
    // A button that counts its clicks under `name` in `clicks`.
    Button* CountingButton(const std::string& name, SceneObject* parent, RectDef def) {
        auto* b = Widget(name, parent, def)->AddComponent<Button>();
        // The name is captured by value, as the parameter is gone by the time the button fires.
        b->onClick = [this, name] { clicks.push_back(name); };
        return b;
    }
    // Anchors and pivot all sit at the parent's top left corner, so x and y are plain distances
    // from it, with y growing downwards.
    static RectDef At(float x, float y, float w, float h) {
        RectDef d;
        d.anchorMin = d.anchorMax = {0.0f, 0.0f};
        d.pivot = {0.0f, 0.0f};
        d.offset = {x, y};
        d.size = {w, h};
        return d;
    }

    // Declared before the app, which is configured with its path, and so destroyed after it.
    testing_support::TempDir dir;
    HeadlessApp app{testing_support::QuietConfig(dir.path(), 1), 0.02};
    std::vector<std::string> clicks;
};

// Allows a thousandth of a pixel on each of the four numbers, as layout arithmetic in floats need
// not be exact.
bool SameRect(const Rect& a, const Rect& b) {
    return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f &&
           std::abs(a.width - b.width) < 1e-3f && std::abs(a.height - b.height) < 1e-3f;
}

TEST_F(UiTest, ScreenRectFollowsAnchorsPivotAndParents) {
    // The parent panel: 800x400 centred on the reference screen, so it spans (560,340)-(1360,740).
    RectDef panel;
    // Only the size is set; the rectangle expected below relies on the default anchors and pivot
    // centring the panel: (1920 - 800) / 2 = 560 and (1080 - 400) / 2 = 340.
    panel.size = {800.0f, 400.0f};
    struct Case {
        const char* what;
        RectDef def;
        bool throughGroup;  // placed under an object that has no rectangle of its own
        Rect expected;
    };
    RectDef topLeft = At(10.0f, 20.0f, 100.0f, 50.0f);
    RectDef inset;
    inset.anchorMin = {0.0f, 0.0f};
    inset.anchorMax = {1.0f, 1.0f};
    // With the anchors spread over the parent, the size is added to the span between them: 800 -
    // 40 = 760 wide and 400 - 20 = 380 high. The default pivot shares the inset between both
    // sides, giving a left edge of 560 + 20 and a top of 340 + 10.
    inset.size = {-40.0f, -20.0f};
    RectDef bottomRight;
    bottomRight.anchorMin = bottomRight.anchorMax = {1.0f, 1.0f};
    bottomRight.pivot = {1.0f, 1.0f};
    // The pivot is the widget's own bottom right corner, so a negative offset pulls it inwards:
    // the right edge is at 1360 - 5 = 1355 and the left at 1355 - 60 = 1295. Vertically, 740 - 5 -
    // 30 = 705.
    bottomRight.offset = {-5.0f, -5.0f};
    bottomRight.size = {60.0f, 30.0f};
    RectDef topStrip;
    topStrip.anchorMin = {0.0f, 0.0f};
    topStrip.anchorMax = {1.0f, 0.0f};
    topStrip.pivot = {0.5f, 0.0f};
    // The anchors differ in x and coincide in y, so the width is the parent's 800 plus 0, while 80
    // is the whole height.
    topStrip.size = {0.0f, 80.0f};
    const Case cases[] = {
        {"fixed size from the top left", topLeft, false, {570.0f, 360.0f, 100.0f, 50.0f}},
        {"stretched with an inset", inset, false, {580.0f, 350.0f, 760.0f, 380.0f}},
        {"pinned to the bottom right", bottomRight, false, {1295.0f, 705.0f, 60.0f, 30.0f}},
        {"a strip along the top", topStrip, false, {560.0f, 340.0f, 800.0f, 80.0f}},
        {"through a plain group", topLeft, true, {570.0f, 360.0f, 100.0f, 50.0f}},
    };
    // The panel's own rectangle is checked first, because the expected values in the table are
    // worked out from it.
    SceneObject* root = Widget("Panel", nullptr, panel);
    EXPECT_TRUE(
        SameRect(root->GetComponent<RectTransform>()->ScreenRect(), {560.0f, 340.0f, 800.0f, 400.0f}));
    SceneObject* group = app.scene().CreateObject("Group", root);
    // This offset must not show in the layout: the case placed through the group expects the same
    // rectangle as the one placed directly under the panel.
    group->SetLocalPosition({300.0f, 300.0f, 0.0f});
    for (const Case& c : cases) {
        SceneObject* o = Widget(c.what, c.throughGroup ? group : root, c.def);
        Rect r = o->GetComponent<RectTransform>()->ScreenRect();
        EXPECT_TRUE(SameRect(r, c.expected))
            << c.what << ": got " << r.x << "," << r.y << " " << r.width << "x" << r.height;
    }
    // With no rectangle above it, a widget is placed on the whole screen.
    SceneObject* lone = Widget("Lone", nullptr, At(0.0f, 0.0f, 1920.0f, 1080.0f));
    // The same definition against the full screen: 1920 - 5 - 60 = 1855 and 1080 - 5 - 30 = 1045.
    SceneObject* inner = Widget("Inner", lone, bottomRight);
    EXPECT_TRUE(
        SameRect(inner->GetComponent<RectTransform>()->ScreenRect(), {1855.0f, 1045.0f, 60.0f, 30.0f}));
}

TEST_F(UiTest, WidgetUnderHiddenParentIsNotClickable) {
    SceneObject* menu = Widget("Menu", nullptr, At(0.0f, 0.0f, 1920.0f, 1080.0f));
    SceneObject* panel = Widget("Panel", menu, At(100.0f, 100.0f, 400.0f, 400.0f));
    CountingButton("Play", panel, At(0.0f, 0.0f, 200.0f, 100.0f));
    // The button covers (100, 100) to (300, 200) on the screen, so this point is well within it.
    Vec2 inside{200.0f, 150.0f};

    // Hides the parent, not the button, so the button has to be ruled out through its ancestor on
    // each route: click by path, lookup by point and tap.
    panel->SetActive(false);
    EXPECT_FALSE(app.Click("Menu/Panel/Play"));
    EXPECT_EQ(app.engine().ui().WidgetAt(inside), nullptr);
    app.Tap(inside);
    app.Step();
    EXPECT_TRUE(clicks.empty());

    panel->SetActive(true);
    EXPECT_TRUE(app.Click("Menu/Panel/Play"));
    app.Step();
    // One entry only: the tap made while the panel was hidden was dropped, not kept until it
    // showed again.
    EXPECT_EQ(clicks, std::vector<std::string>{"Play"});

    // A destroyed widget leaves the UI system with its object.
    app.scene().Destroy(panel);
    app.Step();
    EXPECT_EQ(app.engine().ui().WidgetAt(inside), nullptr);
    app.Tap(inside);
    app.Step();
    // Still the one click from before; the tap on the destroyed button's place added none.
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(UiTest, TopmostInDrawOrderGetsThePress) {
    // Draw order is the tree's, not creation order: the child created last under the first
    // root is still drawn before the second root.
    SceneObject* hud = Widget("Hud", nullptr, At(0.0f, 0.0f, 1920.0f, 1080.0f));
    SceneObject* overlay = Widget("Overlay", nullptr, At(0.0f, 0.0f, 1920.0f, 1080.0f));
    // Covers the same square as "Late" below. "Late" is created after it but under the earlier
    // root, so the two possible orders disagree about which one is on top.
    CountingButton("Dialog", overlay, At(100.0f, 100.0f, 300.0f, 300.0f));
    CountingButton("Late", hud, At(100.0f, 100.0f, 300.0f, 300.0f));
    // A button inside another button is drawn after it.
    Button* big = CountingButton("Big", hud, At(1000.0f, 100.0f, 400.0f, 400.0f));
    // Its rectangle runs from (1010, 110) to (1060, 160), inside the big button, so a press at
    // (1020, 120) hits both and draw order has to decide.
    CountingButton("Small", &big->object(), At(10.0f, 10.0f, 50.0f, 50.0f));

    // Clears the list before the tap and steps a frame after it, so the result holds only what
    // this one press fired.
    auto pressAt = [this](Vec2 p) {
        clicks.clear();
        app.Tap(p);
        app.Step();
        return clicks;
    };
    EXPECT_EQ(pressAt({200.0f, 200.0f}), std::vector<std::string>{"Dialog"});
    EXPECT_EQ(pressAt({1020.0f, 120.0f}), std::vector<std::string>{"Small"});
    EXPECT_EQ(pressAt({1300.0f, 400.0f}), std::vector<std::string>{"Big"});

    // Hidden or disabled, the top one lets the press through to the one below.
    overlay->SetActive(false);
    EXPECT_EQ(pressAt({200.0f, 200.0f}), std::vector<std::string>{"Late"});
    overlay->SetActive(true);
    // Switches off the button component while its object stays active, a different route from
    // hiding the overlay above.
    overlay->Find("Dialog")->GetComponent<Button>()->SetEnabled(false);
    EXPECT_EQ(pressAt({200.0f, 200.0f}), std::vector<std::string>{"Late"});
    // Both full-screen roots cover this point, but a bare rectangle is no target for a press.
    EXPECT_TRUE(pressAt({1700.0f, 900.0f}).empty());
}

TEST_F(UiTest, NonInteractableWidgetCatchesThePressWithoutFiring) {
    SceneObject* screen = Widget("Screen", nullptr, At(0.0f, 0.0f, 1920.0f, 1080.0f));
    CountingButton("Below", screen, At(0.0f, 0.0f, 500.0f, 500.0f));
    Button* above = CountingButton("Above", screen, At(0.0f, 0.0f, 500.0f, 500.0f));
    above->SetInteractable(false);

    // Calls the UI system directly, so no frame has to pass: the returned widget is the one that
    // caught the press, and a callback would already have run.
    EXPECT_EQ(app.engine().ui().PointerDown({250.0f, 250.0f}), above);
    EXPECT_TRUE(clicks.empty());

    above->SetInteractable(true);
    EXPECT_EQ(app.engine().ui().PointerDown({250.0f, 250.0f}), above);
    EXPECT_EQ(clicks, std::vector<std::string>{"Above"});
}

TEST_F(UiTest, SliderTakesItsValueFromThePressPosition) {
    SceneObject* o = Widget("Volume", nullptr, At(100.0f, 500.0f, 400.0f, 40.0f));
    SliderDef range;
    // The other limit keeps its default of 0. The slider spans x from 100 to 500, so a tap at 200
    // is a quarter of the way along: (200 - 100) / 400 * 10 = 2.5.
    range.maxValue = 10.0f;
    range.value = 5.0f;
    auto* slider = o->AddComponent<Slider>(range);
    std::vector<float> notified;
    slider->onValueChanged = [&notified](float v) { notified.push_back(v); };

    app.Tap({200.0f, 520.0f});
    app.Step();
    EXPECT_FLOAT_EQ(slider->value(), 2.5f);
    ASSERT_EQ(notified.size(), 1u);
    EXPECT_FLOAT_EQ(notified[0], 2.5f);

    // The same spot again changes nothing, so nobody is told.
    app.Tap({200.0f, 520.0f});
    app.Step();
    // The count stays at one because a notification follows a change of value, not a press.
    EXPECT_EQ(notified.size(), 1u);

    // Beyond the ends the value stops at the limits.
    slider->Press({700.0f, 520.0f});
    EXPECT_FLOAT_EQ(slider->value(), 10.0f);
    // Setting the value from code is clamped and reported as well: -3 becomes 0 and joins the
    // list.
    slider->SetValue(-3.0f);
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    slider->SetValueWithoutNotify(7.0f);
    // The 7 is missing because it was set silently, although `value` does return it below.
    EXPECT_EQ(notified, (std::vector<float>{2.5f, 10.0f, 0.0f}));

    slider->SetInteractable(false);
    // The right end of the track, which would give 10 if the press were taken.
    slider->Press({500.0f, 520.0f});
    EXPECT_FLOAT_EQ(slider->value(), 7.0f);
}

TEST_F(UiTest, DropdownStepsBackOnItsLeftHalfAndOnOnItsRightStoppingAtTheEnds) {
    SceneObject* o = Widget("Quality", nullptr, At(0.0f, 0.0f, 300.0f, 60.0f));
    // Starts at index 1, the middle choice, so there is room to step in both directions.
    auto* dropdown = o->AddComponent<Dropdown>(std::vector<std::string>{"Low", "Medium", "High"}, 1);
    std::vector<int> notified;
    dropdown->onValueChanged = [&notified](int v) { notified.push_back(v); };
    // Right, right (already the last), left, left, left (already the first).
    for (float x : {250.0f, 290.0f, 40.0f, 100.0f, 10.0f}) {
        app.Tap({x, 30.0f});
        app.Step();
    }
    EXPECT_EQ(dropdown->value(), 0);
    // An index past the end is cut to the last choice, 2, which is a change from 0 and so is
    // reported.
    dropdown->SetValue(9);
    EXPECT_EQ(notified, (std::vector<int>{2, 1, 0, 2}));
}

TEST_F(UiTest, ASliderFollowsTheHeldPointerThatPressedItAndNothingElse) {
    SceneObject* o = Widget("Volume", nullptr, At(100.0f, 500.0f, 400.0f, 40.0f));
    SliderDef half;
    // Differs from each value expected below, so the first press has to move the slider for the
    // test to pass.
    half.value = 0.5f;
    auto* slider = o->AddComponent<Slider>(half);
    CountingButton("Other", nullptr, At(100.0f, 100.0f, 100.0f, 100.0f));
    Input& input = app.engine().input();
    struct Move {
        Input::EventKind kind;
        float x, y;
        float value;  // after the frame
    };
    // Values follow (x - 100) / 400: 140 gives 0.1, 420 gives 0.8, and 900 gives 2, cut to 1. A
    // wrongly followed hover at 200 would show 0.25, and the drag that began on the button would
    // show 0.5 at 300.
    const Move moves[] = {
        {Input::EventKind::PointerDown, 140.0f, 520.0f, 0.1f},  // pressed at a tenth
        {Input::EventKind::PointerMove, 420.0f, 520.0f, 0.8f},  // dragged along the track
        {Input::EventKind::PointerMove, 900.0f, 300.0f, 1.0f},  // off the slider: still its drag, clamped
        {Input::EventKind::PointerUp, 900.0f, 300.0f, 1.0f},
        {Input::EventKind::PointerMove, 200.0f, 520.0f, 1.0f},  // released: a hover moves nothing
        {Input::EventKind::PointerDown, 150.0f, 150.0f, 1.0f},  // a press on the button...
        {Input::EventKind::PointerMove, 300.0f, 520.0f, 1.0f},  // ...dragged over the slider
        {Input::EventKind::PointerUp, 300.0f, 520.0f, 1.0f},
    };
    // One event per frame, in order; the slider has to remember between frames whether the held
    // press began on it.
    for (const Move& m : moves) {
        const Vec2 p{m.x, m.y};
        if (m.kind == Input::EventKind::PointerDown) input.QueuePointerDown(p);
        if (m.kind == Input::EventKind::PointerMove) input.QueuePointerMove(p);
        if (m.kind == Input::EventKind::PointerUp) input.QueuePointerUp(p);
        app.Step();
        EXPECT_NEAR(slider->value(), m.value, 1e-5f) << "after the event at " << m.x << "," << m.y;
    }
    // A single click, from the press on the button; releasing over the slider adds none.
    EXPECT_EQ(clicks, std::vector<std::string>{"Other"});
}

TEST_F(UiTest, APressOnAWidgetIsConsumedAndOnlyOneOnEmptySpaceIsATap) {
    SceneObject* screen = Widget("Screen", nullptr, At(0.0f, 0.0f, 1920.0f, 1080.0f));
    CountingButton("Play", screen, At(100.0f, 100.0f, 200.0f, 100.0f));
    Button* greyed = CountingButton("Greyed", screen, At(400.0f, 100.0f, 200.0f, 100.0f));
    greyed->SetInteractable(false);
    CountingButton("Hidden", screen, At(700.0f, 100.0f, 200.0f, 100.0f))->object().SetActive(false);
    Widget("Picture", screen, At(1000.0f, 100.0f, 200.0f, 100.0f))->AddComponent<Image>();
    // A button whose click hides it still consumed the press that hid it.
    Button* once = CountingButton("Once", screen, At(1300.0f, 100.0f, 200.0f, 100.0f));
    // Replaces the counting callback set by `CountingButton`, so it has to record the click itself
    // before it hides the button.
    once->onClick = [this, once] {
        clicks.push_back("Once");
        once->object().SetActive(false);
    };
    // Sits on an object with no rectangle, so it watches the input without being a target for
    // presses.
    auto* watcher = app.scene().CreateObject("Watcher")->AddComponent<TapWatcher>();

    struct Case {
        const char* where;
        std::vector<Vec2> presses;
        bool tap;
        bool onWidget;
        std::vector<std::string> clicks;
    };
    // The order matters: "where it was" presses the spot of the button that the case before it
    // hid, and now counts as empty space. The last case follows one in which both flags were true,
    // so it shows that they drop in a frame without a press.
    const std::vector<Case> cases{
        {"empty space", {{1700.0f, 900.0f}}, true, false, {}},
        {"a button", {{150.0f, 150.0f}}, false, true, {"Play"}},
        {"a greyed-out button", {{450.0f, 150.0f}}, false, true, {}},
        {"a hidden button", {{750.0f, 150.0f}}, true, false, {}},
        {"a picture", {{1050.0f, 150.0f}}, true, false, {}},
        {"a button that hides itself", {{1350.0f, 150.0f}}, false, true, {"Once"}},
        {"where it was", {{1350.0f, 150.0f}}, true, false, {}},
        {"a button and empty space", {{150.0f, 150.0f}, {1700.0f, 900.0f}}, true, true, {"Play"}},
        {"nowhere", {}, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        clicks.clear();
        // All presses are queued before the single step, so they land in the same frame. With one
        // on a button and one on empty space, both flags are true at once.
        for (Vec2 p : c.presses) app.Tap(p);
        app.Step();
        EXPECT_EQ(watcher->tap, c.tap);
        EXPECT_EQ(watcher->onWidget, c.onWidget);
        EXPECT_EQ(clicks, c.clicks);
    }
}

}  // namespace
