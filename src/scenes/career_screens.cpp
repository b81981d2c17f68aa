/*
 * Lays out three pieces of the menus in code: the career record, the tournament and the panel for
 * typing a code. Each builder adds the screen's component first, creates labels, panels and
 * buttons under the given parent, and hands the component the nodes or paths it will need later.
 * Presses go through the caller's `bind`, with handlers that keep plain pointers to the component,
 * so it has to live as long as its buttons. Positions are offsets from an anchor on the parent,
 * with y growing downward.
 */
#include "scenes/career_screens.h"

#include <algorithm>
#include <string>

#include "modes/career_record.h"
#include "platform/ui.h"
#include "scenes/scene_kit.h"
#include "modes/team_db.h"
#include "ui/code_entry.h"
#include "ui/record_screen.h"
#include "ui/tournament_screen.h"

using namespace engine;

namespace scenes {

namespace {

constexpr float kSmallLabel = kSmallestText;

}  // namespace

RecordScreen* BuildRecordScreen(Scene& scene, SceneObject* screen) {
    auto* record = screen->AddComponent<RecordScreen>();
    Label(scene, "Heading", screen, Anchored({0.5f, 0}, {0, 160}, {1000, 90}), "CAREER RECORD", 70, palette::kAccent);
    // Read row by row, six to a row. The paths in valuePaths follow the same order, so an entry
    // moved here has to move wherever the values are filled in. There must be kStats of them.
    const char* captions[] = {"MATCHES", "WON",    "RUNS",           "HIGHEST", "STRIKE RATE",    "BALLS",
                              "4s",      "6s",     "CHALLENGES", "STARS",   "TITLES", "TIMING (MS)"};
    constexpr int kPerRow = 6;
    constexpr float kTileW = 290.0f, kTileH = 140.0f, kGap = 14.0f;
    constexpr int kStats = 12;
    for (int i = 0; i < kStats; ++i) {
        const int row = i / kPerRow, col = i % kPerRow;
        const int inRow = row == 0 ? kPerRow : kStats - kPerRow;
        // Centres the row on the anchor. The tiles are 304 apart, so six of them run from -760 to
        // 760.
        const float x = (static_cast<float>(col) - (inRow - 1) / 2.0f) * (kTileW + kGap);
        const std::string name = "Stat" + std::to_string(i);
        Image* tile = Panel(scene, name, screen, Anchored({0.5f, 0}, {x, 262.0f + row * (kTileH + kGap)}, {kTileW, kTileH}),
                            palette::kPanel);
        Label(scene, "Caption", &tile->object(), Anchored({0.5f, 0}, {0, 12}, {kTileW - 10, 40}), captions[i],
              kSmallLabel, palette::kMuted);
        Label(scene, "Value", &tile->object(), Anchored({0.5f, 1}, {0, -12}, {kTileW - 10, 70}), "0", 60, palette::kText);
        // The path from the screen to the label, such as "Stat3/Value".
        record->valuePaths.push_back(name + "/Value");
    }

    // The chart: a bar an innings, the newest on the right, green for a win.
    constexpr float kChartW = 1700.0f, kChartH = 470.0f;
    Image* chart = Panel(scene, "Chart", screen, Anchored({0.5f, 1}, {0, -24}, {kChartW, kChartH}), palette::kPanel);
    SceneObject* c = &chart->object();
    Label(scene, "Caption", c, Anchored({0, 0}, {24, 12}, {700, 44}), "LAST 20 INNINGS", kSmallLabel, palette::kMuted,
          TextAlign::Left);
    Label(scene, "Key", c, Anchored({1, 0}, {-24, 12}, {700, 44}), "green: won   red: lost", kSmallLabel,
          palette::kMuted, TextAlign::Right);
    constexpr float kBarW = 62.0f, kBarStep = 82.0f;
    // Equal margins on both sides of the bars. For the 20 innings the caption speaks of: (1700 -
    // 19 * 82 - 62) / 2 = 40.
    const float left = (kChartW - (CareerRecord::kChartInnings - 1) * kBarStep - kBarW) / 2.0f;
    for (std::size_t k = 0; k < CareerRecord::kChartInnings; ++k) {
        // Anchored to the chart's bottom edge, so a taller bar rises from the same line. The
        // height of 10 is only a start, and the bar stays hidden until it is switched on.
        Image* bar = Panel(scene, "Bar" + std::to_string(k), c,
                           Anchored({0, 1}, {left + static_cast<float>(k) * kBarStep, -24}, {kBarW, 10}),
                           palette::kButton);
        Label(scene, "Runs", &bar->object(), Anchored({0.5f, 0}, {0, -44}, {kBarStep, 40}), "", kSmallLabel,
              palette::kText);
        bar->object().SetActive(false);
        record->bars.push_back(&bar->object());
    }
    // 330: a bar that high ends 116 below the chart's top, and its number, 44 above it, still
    // clears the caption, which ends at 56.
    record->chartHeight = kChartH - 140.0f;
    record->emptyNote = &Label(scene, "Empty", c, Anchored({0.5f, 0.5f}, {0, 0}, {1200, 60}),
                               "Play a match to start your record", 44, palette::kMuted)
                             ->object();
    return record;
}

TournamentScreen* BuildTournamentScreen(Scene& scene, SceneObject* screen, MenuManager* menu,
                                        const std::function<void(Button*, std::function<void()>)>& bind) {
    auto* t = screen->AddComponent<TournamentScreen>();
    t->menu = menu;
    // Two full layers on one screen: the choice of a side and the matches. Both are left active
    // here, and the component holds both to switch between them.
    t->chooser = UiNode(scene, "Chooser", screen, Stretch());
    t->bracket = UiNode(scene, "Bracket", screen, Stretch());

    Label(scene, "Heading", t->chooser, Anchored({0.5f, 0}, {0, 160}, {1400, 90}), "TOURNAMENT: CHOOSE YOUR SIDE", 66,
          palette::kAccent);
    TeamDb db;
    for (std::size_t i = 0; i < db.teams.size(); ++i) {
        // Four to a row, centred: the columns stand at -675, -225, 225 and 675. Team 5 is in
        // column 1 of the second row, at x -225, y 590.
        const float x = (static_cast<float>(i % 4) - 1.5f) * 450.0f;
        const float y = 300.0f + static_cast<float>(i / 4) * 290.0f;
        Button* b = ButtonNode(scene, db.teams[i].teamName, t->chooser, Anchored({0.5f, 0}, {x, y}, {420, 250}),
                               db.teams[i].teamName, i % 2 ? palette::kPanelLight : palette::kButton, 46);
        // The press carries the team's index, not the team, because `db` ends with this function.
        // Begin must therefore count the teams in the same order.
        bind(b, [t, i] { t->Begin(static_cast<int>(i)); });
    }
    Label(scene, "Rules", t->chooser, Anchored({0.5f, 1}, {0, -24}, {1700, 110}),
          "Six sides, knock-out: win your first match, the semi-final and the final. Targets rise each round.",
          kSmallLabel, palette::kMuted);

    SceneObject* b = t->bracket;
    Label(scene, "Heading", b, Anchored({0.5f, 0}, {0, 150}, {1000, 80}), "TOURNAMENT", 66, palette::kAccent);
    // Columns by round, each match box beside the two it comes from.
    struct Place {
        // The number in the component's boxes: 0 the final, 1 and 2 the semi-finals, 3 and 4 the
        // first round. A box stands midway between those that feed it: 410 between 290 and 530,
        // and 545 between 410 and 680.
        int match;
        float x, y;
    } places[] = {{4, -600, 290}, {3, -600, 530}, {1, 0, 410}, {2, 0, 680}, {0, 600, 545}};
    const char* rounds[] = {"ROUND 1", "SEMI-FINALS", "FINAL"};
    for (int r = 0; r < 3; ++r)
        Label(scene, std::string("Round") + std::to_string(r + 1), b, Anchored({0.5f, 0}, {-600.0f + 600 * r, 236}, {520, 44}),
              rounds[r], kSmallLabel, palette::kMuted);
    for (const Place& p : places) {
        Image* box = Panel(scene, "Match" + std::to_string(p.match), b, Anchored({0.5f, 0}, {p.x, p.y}, {540, 130}),
                           palette::kPanel);
        // Two lines, at 10 and 68, the second ending at 120 in a box 130 high.
        for (int k = 0; k < 2; ++k)
            Label(scene, "Team" + std::to_string(k), &box->object(), Anchored({0, 0}, {22, 10.0f + 58 * k}, {500, 52}),
                  "...", 40, palette::kText, TextAlign::Left);
        // Stored by match number, not in the order the boxes are placed.
        t->boxes[static_cast<std::size_t>(p.match)] = &box->object();
    }
    t->status = &Label(scene, "Status", b, Anchored({0.5f, 1}, {0, -170}, {1700, 60}), "", 44, palette::kAccent)->object();
    Button* play = ButtonNode(scene, "PlayButton", b, Anchored({0.5f, 1}, {0, -30}, {520, kThumb}), "PLAY", palette::kButton, 56);
    bind(play, [t] { t->PlayNext(); });
    t->playButton = &play->object();
    // Stands in the same place as PLAY, so the two must not be shown together. The component gets
    // both to choose between.
    Button* again = ButtonNode(scene, "NewButton", b, Anchored({0.5f, 1}, {0, -30}, {620, kThumb}), "NEW TOURNAMENT",
                               palette::kPanelLight, 50);
    bind(again, [t] { t->StartOver(); });
    t->newButton = &again->object();
    return t;
}

CodeEntry* BuildCodePanel(Scene& scene, SceneObject* canvas, SceneObject* teamScreen, MenuManager* menu,
                          const std::function<void(Button*, std::function<void()>)>& bind) {
    // Modal: under the panel, a shade that takes every press around it, so none reaches the
    // team buttons behind.
    Image* shade = Panel(scene, "CodeShade", canvas, OverWholeScreen(), Color{0, 0, 0, 0.6f});
    // A button that does nothing itself, there for the presses that land beside the panel.
    shade->object().AddComponent<Button>()->SetInteractable(false);
    shade->object().SetActive(false);
    Image* face =
        Panel(scene, "CodePanel", canvas, Anchored({0.5f, 0.5f}, {0, 0}, {1880, 960}), Color{0.05f, 0.09f, 0.18f, 0.97f});
    SceneObject* panel = &face->object();
    auto* entry = panel->AddComponent<CodeEntry>();
    entry->menu = menu;
    Label(scene, "Heading", panel, Anchored({0.5f, 0}, {0, 20}, {1400, 80}), "PLAY A CODE", 64, palette::kAccent);
    entry->display = Label(scene, "Code", panel, Anchored({0.5f, 0}, {0, 110}, {900, 100}), "____-____", 84,
                           palette::kText);
    entry->message = Label(scene, "Message", panel, Anchored({0.5f, 0}, {0, 212}, {1400, 50}), "", kSmallLabel,
                           Color{1.0f, 0.45f, 0.4f, 1.0f});
    // Three rows of eleven keys, each a thumb across, so the panel keeps its height for the rows.
    const std::string keys = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // The last row, one key short, stands centred under the others.
        const std::size_t row = i / 11, inRow = std::min<std::size_t>(11, keys.size() - row * 11);
        // A full row starts at -5 * 166 = -830, the row of ten at -4.5 * 166 = -747. The rows are
        // at y 272, 436 and 600.
        const float x = (static_cast<float>(i % 11) - (static_cast<float>(inRow) - 1.0f) / 2.0f) * 166.0f;
        const float y = 272.0f + static_cast<float>(i / 11) * 164.0f;
        const char c = keys[i];
        Button* key = ButtonNode(scene, std::string("Key") + c, panel, Anchored({0.5f, 0}, {x, y}, {156, kThumb}),
                                 std::string(1, c), palette::kPanelLight, 52);
        // The character is captured by value, since `c` ends with each turn of the loop.
        bind(key, [entry, c] { entry->Type(c); });
    }
    // Panel and shade go together: a shade left on would go on taking presses with nothing to show
    // for it. What was typed is not cleared here but on the next opening.
    auto close = [panel, shade = &shade->object()] {
        panel->SetActive(false);
        shade->SetActive(false);
    };
    Button* del = ButtonNode(scene, "DeleteButton", panel, Anchored({0.5f, 1}, {-500, -30}, {360, kThumb}), "DELETE",
                             palette::kPanelLight, 48);
    bind(del, [entry] { entry->Delete(); });
    Button* cancel = ButtonNode(scene, "CancelButton", panel, Anchored({0.5f, 1}, {0, -30}, {360, kThumb}), "CANCEL",
                                palette::kButtonAlt, 48);
    bind(cancel, close);
    Button* play = ButtonNode(scene, "PlayButton", panel, Anchored({0.5f, 1}, {500, -30}, {360, kThumb}), "PLAY",
                              palette::kButton, 48);
    bind(play, [entry] { entry->Submit(); });
    // Hidden, like its shade, until PLAY A CODE is pressed.
    panel->SetActive(false);

    // Beside the screen's BACK (which ends at x 890), never over it.
    Button* open = ButtonNode(scene, "PlayCodeButton", teamScreen, Anchored({0, 0}, {920, 4}, {380, kThumb}),
                              "PLAY A CODE", palette::kButton, 44);
    // Clears the entry before showing it, so a code typed earlier and cancelled does not come
    // back.
    bind(open, [entry, panel, shade = &shade->object()] {
        entry->Clear();
        shade->SetActive(true);
        panel->SetActive(true);
    });
    return entry;
}

}  // namespace scenes
