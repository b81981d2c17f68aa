// Every label of every scene, shown or waiting to be, fits its box at its own size in the
// windows players use: the renderer would otherwise shrink it, and a label that had to shrink
// reads smaller than its neighbours or, on a phone, too small to read. A caption
// spanning its button keeps clear of the button's rounded edges.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/static_manager.h"
#include "engine/backends/headless/headless_app.h"
#include "engine/backends/window_input.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/reference_viewport.h"
#include "engine/ui/ui_system_impl.h"
#include "modes/challenge_db.h"
#include "modes/challenge_manager.h"
#include "modes/quick_match_manager.h"
#include "modes/team_db.h"
#include "platform/ui.h"
#include "render/font.h"
#include "render/text_fit.h"
#include "scenes/menu_scene.h"
#include "scenes/scenes.h"
#include "sim/sim_app.h"
#include "test_support.h"
#include "ui/chase_info.h"
#include "ui/game_ui_manager.h"
#include "ui/locked_challenge_hint.h"
#include "ui/menu_manager.h"

using namespace engine;

namespace {

// Room a caption leaves on either side inside its button, in reference pixels.
constexpr float kButtonPadding = 12.0f;

struct Faces {
    std::unique_ptr<render::Font> regular, bold;
};

const Faces& LoadFaces() {
    static Faces faces = [] {
        Faces f;
        std::string error;
        f.regular = render::Font::Load(std::string(CRICKET_FONT_DIR) + "DejaVuSans.ttf", error);
        f.bold = render::Font::Load(std::string(CRICKET_FONT_DIR) + "DejaVuSans-Bold.ttf", error);
        return f;
    }();
    return faces;
}

// Labels drawn smaller than their own size in a window of this shape, one line each.
std::string Shrunk(Scene& scene, UiSystem& ui, float width, float height) {
    const Faces& faces = LoadFaces();
    WindowInput router{WindowInputConfig{}};
    router.FitWindow(width, height, ui);
    const float scale = router.viewport().scale;
    std::string shrunk;
    for (auto& owned : scene.objects()) {
        const Text* text = owned->GetComponent<Text>();
        const RectTransform* rect = owned->GetComponent<RectTransform>();
        if (!text || !rect || text->text().empty()) continue;
        Rect box = rect->ScreenRect();
        // A caption across its whole button, not a label placed inside it.
        const SceneObject* parent = owned->parent();
        if (parent && parent->GetComponent<Button>() &&
            box.width >= parent->GetComponent<RectTransform>()->ScreenRect().width - 1.0f)
            box.width -= 2 * kButtonPadding;
        const render::Font& font = render::DrawnBold(text->fontSize()) ? *faces.bold : *faces.regular;
        const float size = text->fontSize() * scale;
        const render::TextLayout layout = render::FitText(font, text->text(), size, box.width * scale, box.height * scale);
        if (layout.size < size * 0.999f)
            shrunk += owned->Path() + " \"" + text->text() + "\" drawn at " + std::to_string(layout.size / scale) +
                      " of " + std::to_string(text->fontSize()) + "\n";
    }
    return shrunk;
}

TEST(LabelFitTest, EveryLabelOfEverySceneFitsItsBoxAtItsOwnSize) {
    ASSERT_TRUE(LoadFaces().regular && LoadFaces().bold) << "no DejaVu fonts in " << CRICKET_FONT_DIR;
    struct Window {
        const char* what;
        float width, height;
    };
    const Window windows[] = {{"720p", 1280, 720}, {"1080p", 1920, 1080}, {"phone 19.5:9", 2340, 1080},
                              {"phone 844x390", 844, 390}};
    for (const char* name : {scenes::kMenuScene, scenes::kGameScene, scenes::kChallengesScene, scenes::kPracticeScene}) {
        SCOPED_TRACE(name);
        testing_support::TempDir dir;
        HeadlessApp app{testing_support::QuietConfig(dir.path(), 5)};
        PrepareGame(app);
        StaticManager::selectedTeam = TeamDb().teams.front().teamName;
        // The challenge with the longest goal, for the HUD and the end panels that show it.
        StaticManager::selectedChallengeIndex = 28;
        if (!app.engine().runtime().HasScene(name)) continue;
        app.LoadScene(name);
        if (std::string(name) == scenes::kMenuScene) {
            // The longest caption a locked tile can bring up: the last one, with nothing won.
            ASSERT_TRUE(app.Click(scenes::kChallengesButtonPath));
            app.Step();
            MenuManager* menu = scenes::FindMenuBehaviours(app.scene()).menu;
            ASSERT_NE(menu, nullptr);
            ASSERT_TRUE(app.Click(menu->challengeButtons.back()->Path()));
            app.Step();
            const Text* hint = app.scene().FindPath(std::string(scenes::kLockedHintPath) + "/Text")->GetComponent<Text>();
            ASSERT_EQ(hint->text(), LockedChallengeHint::Message(ChallengeDb::kCount - 1, 0));
        }
        for (const Window& w : windows) {
            SCOPED_TRACE(w.what);
            EXPECT_EQ(Shrunk(app.scene(), app.engine().ui(), w.width, w.height), "");
        }
    }
}

// The texts a match writes as it goes fit their boxes too, at their widest: the roster's widest
// name on the table, the top panel and as the bowler, the widest dismissal caption the quick match
// writes, a whole innings' figures, and a challenge's end panel and message once its goal is met.
TEST(LabelFitTest, TheWidestTextsOfAMatchFitTheirBoxes) {
    ASSERT_TRUE(LoadFaces().regular && LoadFaces().bold) << "no DejaVu fonts in " << CRICKET_FONT_DIR;
    auto width = [](const std::string& text) { return LoadFaces().bold->Measure(text, 40.0f); };
    const TeamDb roster;
    const Team* widestTeam = &roster.teams.front();
    const Team* namesTeam = widestTeam;
    int widestName = 0;
    for (const Team& team : roster.teams) {
        if (width(team.teamName) > width(widestTeam->teamName)) widestTeam = &team;
        for (int i = 0; i < Team::kPlayers; ++i)
            if (width(team.players[i]) > width(namesTeam->players[widestName])) namesTeam = &team, widestName = i;
    }
    const std::string& name = namesTeam->players[widestName];
    const float windows[][2] = {{1280, 720}, {1920, 1080}, {2340, 1080}, {844, 390}};
    for (const char* scene : {scenes::kGameScene, scenes::kChallengesScene}) {
        SCOPED_TRACE(scene);
        testing_support::TempDir dir;
        HeadlessApp app{testing_support::QuietConfig(dir.path(), 5)};
        PrepareGame(app);
        StaticManager::selectedTeam = widestTeam->teamName;
        // The challenge with the longest goal.
        StaticManager::selectedChallengeIndex = 28;
        app.LoadScene(scene);
        app.Step();
        GameUIManager* ui = StaticManager::gameUIManager;
        ASSERT_NE(ui, nullptr);
        if (QuickMatchManager* match = StaticManager::quickMatchManager) {
            // The widest name everywhere a name goes: every row, both batters, the bowler.
            const std::vector<std::string> names(Team::kPlayers, name);
            // The ninth batter out, wicket hit (the longer caption) by every bowler in turn; the
            // widest caption stays.
            const Text* caption = ui->playersInTable[8]->Find("OutReason")->GetComponent<Text>();
            auto dismiss = [&](const Team& team, int bowler) {
                match->scorecard = Scorecard{};
                match->scorecard.StartInnings(widestTeam->teamName, widestTeam->teamName, 95, "(10)", names, name);
                for (int out = 0; out < 8; ++out) match->scorecard.Dismiss("");
                match->bowlerTeam = &team;
                match->currentBowlerIndex = bowler;
                match->outPlayerNum = 8;
                StaticManager::numOfPlayedBalls = 57;
                match->OutPlayer(0);
                ui->DrawScorecard(match->scorecard);
            };
            std::string widestCaption;
            std::pair<const Team*, int> widestBowler{nullptr, 0};
            for (const Team& team : roster.teams)
                for (int i = 0; i < Team::kPlayers; ++i) {
                    dismiss(team, i);
                    if (width(caption->text()) > width(widestCaption)) widestCaption = caption->text(), widestBowler = {&team, i};
                }
            dismiss(*widestBowler.first, widestBowler.second);
            match->totalRun = 101;
            app.Step();
            ASSERT_EQ(caption->text(), widestCaption);
            // One batter's whole innings: every run of the longest chase, off every ball of ten overs.
            const std::pair<const char*, const char*> figures[] = {
                {"Runs_Balls", "101 (60)"}, {"S_R", "600.00"}, {"4s", "15"}, {"6s", "16"}, {"FoW", "101"}};
            for (const auto& [label, text] : figures)
                ui->playersInTable[8]->Find(label)->GetComponent<Text>()->SetText(text);
            for (const auto& [path, text] : {std::pair<const char*, std::string>{"Row1/TotalRun", "101"},
                                             {"Row1/OutPlayerNum", "9"},
                                             {"Row2/CurrentRate", "36.0"},
                                             {"Row2/NeedText", ChaseInfo::NeedLine(95, 0)}})
                ui->topLeftUI->Find(path)->GetComponent<Text>()->SetText(text);
            ui->gameOverMenu->Find("ChaseText")->GetComponent<Text>()->SetText(ChaseInfo::ChaseLine(95, 94, 9));
        } else {
            StaticManager::challengeManager->scorecard.MarkGoalMet();
            app.Step();
        }
        for (const auto& w : windows) {
            SCOPED_TRACE(std::to_string(static_cast<int>(w[0])) + "x" + std::to_string(static_cast<int>(w[1])));
            EXPECT_EQ(Shrunk(app.scene(), app.engine().ui(), w[0], w[1]), "");
        }
    }
}

// No label of any screen is too small to read on a phone held sideways, the smallest screen the
// game is played on: 12 CSS pixels at least, the size of a phone's own small print. The match
// scenes count every panel they may show: the HUD, the table, the pause and end panels.
TEST(LabelFitTest, EveryLabelIsLargeEnoughToReadOnAPhone) {
    constexpr float kSmallestCssPixels = 12.0f;
    const float scale = ReferenceViewport::Fit(844, 390).scale;
    for (const char* name : {scenes::kMenuScene, scenes::kGameScene, scenes::kChallengesScene, scenes::kPracticeScene}) {
        SCOPED_TRACE(name);
        testing_support::TempDir dir;
        HeadlessApp app{testing_support::QuietConfig(dir.path(), 5)};
        PrepareGame(app);
        StaticManager::selectedTeam = TeamDb().teams.front().teamName;
        app.LoadScene(name);
        int labels = 0;
        for (auto& owned : app.scene().objects()) {
            const Text* text = owned->GetComponent<Text>();
            if (!text) continue;
            ++labels;
            EXPECT_GE(text->fontSize() * scale, kSmallestCssPixels) << owned->Path() << " \"" << text->text() << "\"";
        }
        // The scene's screens were built, not only its first.
        EXPECT_GT(labels, std::string(name) == scenes::kPracticeScene ? 5 : 36);
    }
}

}  // namespace
