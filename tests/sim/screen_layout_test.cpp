// Every screen of the game laid out on the windows it is played in: phones held sideways (with and
// without the browser's bars), a tablet and a phone upright, a desktop window. On each, what the
// player sees of the screen stays on the window, no control or text lies over another, every
// control is a thumb high and wide and every text large enough to read, in CSS pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/static_manager.h"
#include "engine/backends/headless/headless_app.h"
#include "engine/backends/window_input.h"
#include "engine/ui/ui_system_impl.h"
#include "modes/challenge_manager.h"
#include "modes/match_stops.h"
#include "modes/quick_match_manager.h"
#include "modes/team_db.h"
#include "platform/ui.h"
#include "render/font.h"
#include "render/text_fit.h"
#include "scenes/match_hud.h"
#include "scenes/menu_scene.h"
#include "scenes/scenes.h"
#include "sim/sim_app.h"
#include "test_support.h"

using namespace engine;

namespace {

struct Window {
    const char* what;
    float width, height;
    // The least a control may measure either way, and a text's least size, in CSS pixels.
    float thumb;
    float smallestText;
};
const Window kWindows[] = {{"phone 844x390", 844, 390, 48, 12},
                           {"phone with bars 667x320", 667, 320, 44, 12},
                           {"tablet upright 768x1024", 768, 1024, 44, 12},
                           {"window 1280x720", 1280, 720, 44, 12},
                           {"phone upright 720x1280", 720, 1280, 44, 12}};

const render::Font* BoldFace() {
    static std::unique_ptr<render::Font> face = [] {
        std::string error;
        return render::Font::Load(std::string(CRICKET_FONT_DIR) + "DejaVuSans-Bold.ttf", error);
    }();
    return face.get();
}

bool Intersect(const Rect& a, const Rect& b) {
    // Touching edges are not an overlap: a row of keys may stand edge to edge.
    constexpr float kSlack = 0.5f;
    return a.x + kSlack < b.x + b.width && b.x + kSlack < a.x + a.width && a.y + kSlack < b.y + b.height &&
           b.y + kSlack < a.y + a.height;
}

bool Covers(const Rect& r, Vec2 screen) {
    return r.x <= 0.5f && r.y <= 0.5f && r.x + r.width >= screen.x - 0.5f && r.y + r.height >= screen.y - 0.5f;
}

bool IsUnder(const SceneObject* object, const SceneObject* ancestor) {
    for (const SceneObject* o = object; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

// The ink of a label: its lines as the renderer places them in the box (measured with the bold
// face, the wider of the two), not the whole box.
Rect Ink(const Text& text, const Rect& box) {
    const render::Font& font = *BoldFace();
    const render::TextLayout layout = render::FitText(font, text.text(), text.fontSize(), box.width, box.height);
    float widest = 0;
    for (const std::string& line : layout.lines) widest = std::max(widest, font.Measure(line, layout.size));
    const float height = layout.size * (1.15f * static_cast<float>(layout.lines.size() - 1) + 0.8f);
    float x = box.x;
    if (text.align() == TextAlign::Center) x = box.x + (box.width - widest) * 0.5f;
    if (text.align() == TextAlign::Right) x = box.x + box.width - widest;
    return {x, box.y + (box.height - height) * 0.5f, widest, height};
}

struct Item {
    const SceneObject* object;
    Rect rect;
    bool control;
};

// What the player sees of the scene as it stands, laid out on `window` (a frame lets the scene
// follow the window's shape): every fault, one a line.
std::string Faults(HeadlessApp& app, const Window& window) {
    UiSystem& ui = app.engine().ui();
    WindowInput router{WindowInputConfig{}};
    router.FitWindow(window.width, window.height, ui);
    app.Step();
    Scene& scene = app.scene();
    const float scale = router.viewport().scale;
    const Vec2 screen = ui.screenSize();

    // In draw order; only what lies over the last veil across the whole screen (a modal's shade)
    // is on top, and the veil itself is the modal's backstop, not a control.
    std::vector<const SceneObject*> drawn;
    std::function<void(const SceneObject*)> visit = [&](const SceneObject* o) {
        if (!o->activeSelf()) return;
        drawn.push_back(o);
        for (const SceneObject* child : o->children()) visit(child);
    };
    for (const SceneObject* root : scene.Roots()) visit(root);
    std::size_t top = 0;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const auto* rect = drawn[i]->GetComponent<RectTransform>();
        const auto* image = drawn[i]->GetComponent<Image>();
        if (rect && image && image->color().a > 0 && Covers(rect->ScreenRect(), screen)) top = i + 1;
    }

    std::string faults;
    auto fault = [&](const SceneObject* o, const std::string& what) { faults += o->Path() + ": " + what + "\n"; };
    std::vector<Item> items;
    for (std::size_t i = top; i < drawn.size(); ++i) {
        const SceneObject* o = drawn[i];
        const auto* rect = o->GetComponent<RectTransform>();
        if (!rect) continue;
        const Rect r = rect->ScreenRect();
        const auto* control = o->GetComponent<Selectable>();
        const auto* text = o->GetComponent<Text>();
        const auto* image = o->GetComponent<Image>();
        const bool label = text && !text->text().empty() && text->color().a > 0;
        if (!control && !label && !(image && image->color().a > 0)) continue;
        if (r.x < -0.5f || r.y < -0.5f || r.x + r.width > screen.x + 0.5f || r.y + r.height > screen.y + 0.5f)
            fault(o, "leaves the screen");
        if (control) {
            if (std::min(r.width, r.height) * scale < window.thumb)
                fault(o, "control " + std::to_string(r.width * scale) + "x" + std::to_string(r.height * scale) +
                             " CSS px");
            items.push_back({o, r, true});
        }
        if (label) {
            if (text->fontSize() * scale < window.smallestText)
                fault(o, "text \"" + text->text() + "\" " + std::to_string(text->fontSize() * scale) + " CSS px");
            items.push_back({o, Ink(*text, r), false});
        }
    }
    for (std::size_t a = 0; a < items.size(); ++a)
        for (std::size_t b = a + 1; b < items.size(); ++b) {
            const Item& x = items[a];
            const Item& y = items[b];
            // A caption on its own control belongs to it; two texts of one object are one.
            if (x.object == y.object) continue;
            if (x.control && IsUnder(y.object, x.object)) continue;
            if (y.control && IsUnder(x.object, y.object)) continue;
            if (Intersect(x.rect, y.rect)) fault(x.object, "overlaps " + y.object->Path());
        }
    return faults;
}

struct ScreenCase {
    const char* what;
    const char* scene;
    // Brings the loaded scene to the screen (taps and steps); false when it cannot.
    std::function<bool(HeadlessApp&)> show;
};

bool ClickAndStep(HeadlessApp& app, const std::string& path) {
    if (!app.Click(path)) return false;
    app.Step();
    return true;
}

// The first delivery of a match, running.
bool StartDelivery(HeadlessApp& app) {
    app.Tap({960, 540});
    app.Step(3);
    return StaticManager::isPaused == kRunning;
}

bool EndMatch(HeadlessApp& app, Scorecard::Verdict verdict) {
    Scorecard* card = StaticManager::quickMatchManager ? &StaticManager::quickMatchManager->scorecard
                      : StaticManager::challengeManager ? &StaticManager::challengeManager->scorecard
                                                        : nullptr;
    if (!card) return false;
    match_stops::EndMatch(*app.context().time, *card, verdict);
    app.Step(2);
    return StaticManager::isPaused == kMatchOver;
}

std::vector<ScreenCase> Screens() {
    const std::string title = scenes::kTitleScreenPath;
    std::vector<ScreenCase> cases{
        {"title", scenes::kMenuScene, [](HeadlessApp&) { return true; }},
        {"team choice", scenes::kMenuScene,
         [](HeadlessApp& app) { return ClickAndStep(app, scenes::kQuickMatchButtonPath); }},
        {"code entry", scenes::kMenuScene,
         [](HeadlessApp& app) {
             return ClickAndStep(app, scenes::kQuickMatchButtonPath) &&
                    ClickAndStep(app, std::string(scenes::kTeamScreenPath) + "/PlayCodeButton");
         }},
        {"challenge grid", scenes::kMenuScene,
         [](HeadlessApp& app) { return ClickAndStep(app, scenes::kChallengesButtonPath); }},
        {"record", scenes::kMenuScene,
         [title](HeadlessApp& app) { return ClickAndStep(app, title + "/RecordButton"); }},
        {"tournament", scenes::kMenuScene,
         [title](HeadlessApp& app) { return ClickAndStep(app, title + "/TournamentButton"); }},
        {"settings", scenes::kMenuScene,
         [](HeadlessApp& app) { return ClickAndStep(app, scenes::kSettingsButtonPath); }},
        {"calibration", scenes::kMenuScene,
         [](HeadlessApp& app) {
             return ClickAndStep(app, scenes::kSettingsButtonPath) &&
                    ClickAndStep(app, std::string(scenes::kSettingsPanelPath) + "/CalibrateButton");
         }},
    };
    for (const char* match : {scenes::kGameScene, scenes::kChallengesScene}) {
        cases.push_back({"waiting for the tap", match, [](HeadlessApp&) { return true; }});
        cases.push_back({"delivery", match, StartDelivery});
        cases.push_back({"paused", match, [](HeadlessApp& app) {
                             return StartDelivery(app) && ClickAndStep(app, scenes::kPauseButtonPath);
                         }});
        cases.push_back({"leave prompt", match,
                         [](HeadlessApp& app) { return ClickAndStep(app, scenes::kTableQuitButtonPath); }});
        cases.push_back({"won", match, [](HeadlessApp& app) { return EndMatch(app, Scorecard::Verdict::Won); }});
        cases.push_back({"lost", match, [](HeadlessApp& app) { return EndMatch(app, Scorecard::Verdict::Lost); }});
    }
    cases.push_back({"nets", scenes::kPracticeScene, [](HeadlessApp&) { return true; }});
    cases.push_back({"lesson", scenes::kLessonScene, [](HeadlessApp&) { return true; }});
    return cases;
}

TEST(ScreenLayoutTest, EveryScreenFitsEveryWindowWithThumbSizedControlsAndReadableText) {
    ASSERT_NE(BoldFace(), nullptr) << "no DejaVu fonts in " << CRICKET_FONT_DIR;
    for (const ScreenCase& c : Screens()) {
        SCOPED_TRACE(std::string(c.scene) + ": " + c.what);
        StaticManager::ResetToDefaults();
        testing_support::TempDir dir;
        HeadlessApp app{testing_support::QuietConfig(dir.path(), 5)};
        PrepareGame(app);
        StaticManager::selectedTeam = TeamDb().teams.front().teamName;
        // The challenge with the longest goal.
        StaticManager::selectedChallengeIndex = 28;
        app.LoadScene(c.scene);
        app.Step();
        ASSERT_TRUE(c.show(app));
        for (const Window& w : kWindows) {
            SCOPED_TRACE(w.what);
            EXPECT_EQ(Faults(app, w), "");
        }
    }
}

}  // namespace
