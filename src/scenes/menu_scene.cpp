// The "Menu" scene: title screen with the ball stock, gold and big buttons; the team choice (eight
// teams); the challenge choice (36 tiles, opened and starred from the stored progress); the
// settings panel; and the sound board. Every match is two taps from the title screen.
#include "scenes/menu_scene.h"

#include <string>

#include "core/static_manager.h"
#include "modes/challenge_db.h"
#include "modes/team_db.h"
#include "platform/application.h"
#include "platform/audio.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "scenes/career_screens.h"
#include "scenes/match_dressing.h"
#include "scenes/scene_kit.h"
#include "scenes/scenes.h"
#include "scenes/sound_bank.h"
#include "platform/prefs.h"
#include "ui/latency_calibration.h"
#include "ui/timing_feedback.h"
#include "ui/ball_stock_hint.h"
#include "ui/level_opener.h"
#include "ui/lock_signs.h"
#include "ui/locked_challenge_hint.h"
#include "ui/menu_manager.h"
#include "ui/opening_screen.h"
#include "ui/quality_names.h"
#include "ui/record_screen.h"
#include "ui/screen_shape_layout.h"
#include "ui/tournament_screen.h"
#include "ui/set_game_level.h"
#include "ui/sound_manager_controller.h"
#include "ui/ui_controller.h"

using namespace engine;

namespace scenes {

namespace {

constexpr Color kStar{1.0f, 0.82f, 0.2f, 1.0f};
constexpr Color kTile{0.1f, 0.3f, 0.52f, 0.95f};
// Dark type for the sky behind the title, where light type would fade into it.
constexpr Color kOverSky{0.06f, 0.12f, 0.26f, 1.0f};
// How the ball stock refills: the green of the buttons that play, lighter to read on the panel.
constexpr Color kRefill{0.45f, 0.85f, 0.55f, 1.0f};
// The mark of a goal that must be reached without an out: warm, against the tile's blue.
constexpr Color kNoOut{1.0f, 0.55f, 0.42f, 1.0f};
// Every control is a thumb high (see kThumb); the top bar is one control high.
constexpr float kButtonHeight = kThumb;
constexpr float kBarHeight = kThumb;
constexpr float kBarY = 4.0f;
constexpr float kStockWidth = 590.0f;

struct Screens {
    SceneObject* title = nullptr;
    SceneObject* teams = nullptr;
    SceneObject* challenges = nullptr;
    SceneObject* record = nullptr;
    RecordScreen* recordFiller = nullptr;
    SceneObject* tournament = nullptr;
    TournamentScreen* bracket = nullptr;
    void Show(SceneObject* screen) const {
        for (SceneObject* s : {title, teams, challenges, record, tournament}) s->SetActive(s == screen);
        if (screen == record) recordFiller->Refresh();
        if (screen == tournament) bracket->Refresh();
    }
};

// Every control clicks before it acts.
void Bind(Button* button, SoundManagerController* sounds, std::function<void()> action) {
    button->onClick = [sounds, action = std::move(action)] {
        sounds->ClickSound();
        action();
    };
}

SoundManagerController* BuildSoundBoard(Scene& scene) {
    const SoundBank& bank = Sounds(*scene.context().audio);
    SceneObject* boardObj = scene.CreateObject("SoundBoard");
    auto* board = boardObj->AddComponent<SoundManagerController>();
    auto source = [&](const char* name, const AudioClipPtr& clip, bool loop) {
        return scene.CreateObject(name, boardObj)->AddComponent<AudioSource>(clip, 1.0f, loop);
    };
    board->crowdWaiting = source("CrowdWaiting", bank.crowdLoop, true);
    board->crowdCheering = source("CrowdCheering", bank.cheer, false);
    board->hit = source("Hit", bank.batHit, false);
    board->click = source("Click", bank.click, false);
    board->menuSound = source("MenuSound", bank.menuTheme, true);
    board->droppingWicket = source("DroppingWicket", bank.stumpsDown, false);
    return board;
}

void BuildTopBar(Scene& scene, SceneObject* canvas, UIController* ui, SoundManagerController* sounds) {
    // Across the top, 30 in from either side: on a wide screen the stock and the gold sit in the corners.
    RectDef across = Anchored({0.5f, 0}, {0, kBarY}, {-60, kBarHeight});
    across.anchorMin.x = 0;
    across.anchorMax.x = 1;
    SceneObject* bar = UiNode(scene, "TopBar", canvas, across);
    Panel(scene, "BallStock", bar, Anchored({0, 0.5f}, {0, 0}, {kStockWidth, kBarHeight}), palette::kPanel);
    Label(scene, "BallsCaption", bar, Anchored({0, 0.5f}, {24, -28}, {240, 50}), "BALLS", kSmallestText,
          palette::kMuted, TextAlign::Left);
    ui->text_BallCount =
        Label(scene, "BallCount", bar, Anchored({0, 0.5f}, {276, 0}, {110, 90}), "10", 60, palette::kText);
    Button* use = ButtonNode(scene, "UseBallButton", bar, Anchored({0, 0.5f}, {kStockWidth - 180, 0}, {180, kButtonHeight}),
                             "USE", palette::kButton, 44);
    auto* hint = bar->AddComponent<BallStockHint>();
    hint->stock = ui;
    // Wide enough for "+1 IN 4:59", the countdown to the check that brings the next ball.
    hint->caption = Label(scene, "RefillHint", bar, Anchored({0, 0.5f}, {24, 30}, {240, 50}), "FULL", kSmallestText,
                          kRefill, TextAlign::Left);
    hint->useButton = use;
    Bind(use, sounds, [ui, hint] {
        ui->UseBall();
        hint->Spent();
    });

    Panel(scene, "GoldPanel", bar, Anchored({1, 0.5f}, {0, 0}, {360, kBarHeight}), palette::kPanel);
    Label(scene, "GoldCaption", bar, Anchored({1, 0.5f}, {-190, 0}, {146, 90}), "GOLD", kSmallestText, kStar,
          TextAlign::Left);
    ui->goldText = Label(scene, "Gold", bar, Anchored({1, 0.5f}, {-24, 0}, {160, 90}), "500", 60,
                         palette::kText, TextAlign::Right);
}

void BuildTitleScreen(Scene& scene, SceneObject* screen, const Screens& screens, UIController* ui,
                      SoundManagerController* sounds, SceneObject* settings, LevelOpener* opener) {
    Label(scene, "Title", screen, Anchored({0.5f, 0}, {0, 170}, {1200, 180}), "CRICKET", 170,
          palette::kAccent);
    Label(scene, "Subtitle", screen, Anchored({0.5f, 0}, {0, 340}, {1200, 60}),
          "Face the bowler. Time your shot.", 44, kOverSky);
    Button* quick =
        ButtonNode(scene, "QuickMatchButton", screen, Anchored({0.5f, 0}, {-330, 420}, {620, 170}),
                   "QUICK MATCH", palette::kButton, 66);
    Bind(quick, sounds, [screens] { screens.Show(screens.teams); });
    Button* challenges =
        ButtonNode(scene, "ChallengesButton", screen, Anchored({0.5f, 0}, {330, 420}, {620, 170}),
                   "CHALLENGES", palette::kPanelLight, 66);
    Bind(challenges, sounds, [screens, opener] {
        screens.Show(screens.challenges);
        opener->Starts();
    });
    // The practice nets, where that scene is part of the build.
    if (screen->context().scenes->HasScene(kPracticeScene)) {
        Button* practice =
            ButtonNode(scene, "PracticeButton", screen, Anchored({0.5f, 0}, {0, 610}, {460, kButtonHeight}),
                       "PRACTICE NETS", palette::kPanelLight, 52);
        Bind(practice, sounds,
             [practice] { practice->object().context().scenes->LoadScene(kPracticeScene); });
    }
    // Either side of the nets: the knock-out, and the career so far.
    Button* cup = ButtonNode(scene, "TournamentButton", screen, Anchored({0.5f, 0}, {-450, 610}, {380, kButtonHeight}),
                             "TOURNAMENT", palette::kPanelLight, 52);
    Bind(cup, sounds, [screens] { screens.Show(screens.tournament); });
    // The lesson again, at the foot of the screen between the settings and the way out, where
    // that scene is part of the build.
    if (screen->context().scenes->HasScene(kLessonScene)) {
        Button* lesson = ButtonNode(scene, "HowToBatButton", screen, Anchored({0.5f, 1}, {0, -30}, {380, kButtonHeight}),
                                    "HOW TO BAT", palette::kPanelLight, 46);
        Bind(lesson, sounds, [lesson] { lesson->object().context().scenes->LoadScene(kLessonScene); });
    }
    Button* record = ButtonNode(scene, "RecordButton", screen, Anchored({0.5f, 0}, {450, 610}, {380, kButtonHeight}), "RECORD",
                                palette::kPanelLight, 52);
    Bind(record, sounds, [screens] { screens.Show(screens.record); });
    Button* gear = ButtonNode(scene, "SettingsButton", screen, Anchored({0, 1}, {30, -30}, {330, kButtonHeight}),
                              "SETTINGS", palette::kPanelLight, 46);
    Bind(gear, sounds, [ui, settings] { ui->OpenCloseSettingPanel(settings); });
    Button* exit = ButtonNode(scene, "ExitButton", screen, Anchored({1, 1}, {-30, -30}, {250, kButtonHeight}),
                              "EXIT", palette::kButtonAlt, 46);
    Bind(exit, sounds, [ui] { ui->ExitApp(); });
    // Where the game cannot close itself, a button that does nothing would only puzzle.
    exit->object().SetActive(screen->context().app->canQuit());
}

// In the top row, beside the ball stock: the screens below it keep their whole height.
constexpr float kBackX = kStockWidth + 50.0f, kBackY = kBarY + (kBarHeight - kButtonHeight) / 2;
constexpr float kBackWidth = 250.0f;

void BackButton(Scene& scene, SceneObject* screen, const Screens& screens, SoundManagerController* sounds) {
    Button* back = ButtonNode(scene, "BackButton", screen, Anchored({0, 0}, {kBackX, kBackY}, {kBackWidth, kButtonHeight}),
                              "< BACK", palette::kButtonAlt, 46);
    Bind(back, sounds, [screens] { screens.Show(screens.title); });
}

void BuildTeamScreen(Scene& scene, SceneObject* screen, const Screens& screens, MenuManager* menu,
                     SoundManagerController* sounds) {
    BackButton(scene, screen, screens, sounds);
    Label(scene, "Heading", screen, Anchored({0.5f, 0}, {0, 180}, {1000, 90}), "CHOOSE YOUR TEAM", 70,
          palette::kAccent);
    TeamDb db;
    for (std::size_t i = 0; i < db.teams.size(); ++i) {
        const std::string name = db.teams[i].teamName;
        const float x = (static_cast<float>(i % 4) - 1.5f) * 450.0f;
        const float y = 330.0f + static_cast<float>(i / 4) * 290.0f;
        Button* b = ButtonNode(scene, name, screen, Anchored({0.5f, 0}, {x, y}, {420, 250}), name,
                               i % 2 ? palette::kPanelLight : palette::kButton, 46);
        Bind(b, sounds, [menu, name] { menu->LoadGame(name); });
    }
}

// A padlock drawn from boxes (the game's font has no padlock), beside the tile's number.
SceneObject* Padlock(Scene& scene, SceneObject* tile) {
    constexpr Color kLock{0.78f, 0.82f, 0.9f, 0.9f};
    SceneObject* lock = UiNode(scene, "Lock", tile, Anchored({0, 0}, {80, 2}, {44, 52}));
    Panel(scene, "Body", lock, Anchored({0, 0}, {0, 22}, {44, 30}), kLock);
    Panel(scene, "ShackleLeft", lock, Anchored({0, 0}, {7, 4}, {7, 20}), kLock);
    Panel(scene, "ShackleRight", lock, Anchored({0, 0}, {30, 4}, {7, 20}), kLock);
    Panel(scene, "ShackleTop", lock, Anchored({0, 0}, {7, 0}, {30, 7}), kLock);
    Panel(scene, "Keyhole", lock, Anchored({0, 0}, {19, 30}, {6, 12}), kTile);
    return lock;
}

void BuildChallengeScreen(Scene& scene, SceneObject* screen, const Screens& screens, MenuManager* menu,
                          LevelOpener* opener, UIController* ui, SoundManagerController* sounds) {
    BackButton(scene, screen, screens, sounds);
    // The heading shares the top row with the back button; the goals leave out "in an over",
    // which every challenge shares, so the heading says it once.
    constexpr float kHeadingX = kBackX + kBackWidth + 30.0f, kHeadingWidth = 600.0f;
    Label(scene, "Heading", screen, Anchored({0, 0}, {kHeadingX, kBarY}, {kHeadingWidth, 84}), "CHALLENGES", 64,
          palette::kAccent, TextAlign::Left);
    Label(scene, "Subheading", screen, Anchored({0, 0}, {kHeadingX, kBarY + 88}, {kHeadingWidth, 50}),
          "One over each: six balls", kSmallestText, kOverSky, TextAlign::Left);
    // Six rows of tiles, each a thumb high, from just under the top row to the bottom edge.
    // A button's lip is drawn 7 below it: the rows stand close, so each covers most of the lip of
    // the one above, and the last row's lip stays on the screen.
    constexpr float kTileWidth = 302.0f, kTileHeight = kThumb, kGapX = 8.0f, kGapY = 3.0f, kBoard = 3.0f;
    const Vec2 gridSize{6 * kTileWidth + 5 * kGapX, 6 * kTileHeight + 5 * kGapY};
    const float gridTop = kReferenceHeight - 10.0f - gridSize.y;
    // A dark board under the tiles: the greyed ones let it through, not the ground behind.
    Panel(scene, "Board", screen, Anchored({0.5f, 0}, {0, gridTop - kBoard}, gridSize + Vec2{2 * kBoard, 2 * kBoard}),
          palette::kPanelOpaque);
    SceneObject* grid = UiNode(scene, "Grid", screen, Anchored({0.5f, 0}, {0, gridTop}, gridSize));
    // Over the heading, for a moment: why a tile that is not open yet does nothing.
    Image* lockedPanel = Panel(scene, "LockedHint", screen, Anchored({0, 0}, {kHeadingX - 10, kBarY}, {kHeadingWidth + 20, kBarHeight}),
                               palette::kPanelOpaque);
    auto* hint = screen->AddComponent<LockedChallengeHint>();
    hint->panel = &lockedPanel->object();
    hint->caption = Label(scene, "Text", hint->panel, Anchored({0.5f, 0.5f}, {0, 0}, {kHeadingWidth, kBarHeight - 16}),
                          "", kSmallestText, palette::kText);
    hint->panel->SetActive(false);
    ChallengeDb db;
    auto* locks = screen->AddComponent<LockSigns>();
    opener->buttons.clear();
    for (int i = 0; i < ChallengeDb::kCount; ++i) {
        const float x = static_cast<float>(i % 6) * (kTileWidth + kGapX);
        const float y = static_cast<float>(i / 6) * (kTileHeight + kGapY);
        // Children in the order the menus address them: 0 the number, 1 to 3 the stars.
        SceneObject* tile = UiNode(scene, std::string(SetGameLevel::kTilePrefix) + std::to_string(i) + ")",
                                   grid, Anchored({0, 0}, {x, y}, {kTileWidth, kTileHeight}));
        tile->AddComponent<Image>(kTile);
        Button* button = tile->AddComponent<Button>();
        button->SetInteractable(false);
        // Along the top the number, beside it the golden star of a won challenge (drawn with the
        // button) or the padlock of a tile not open yet, and at the right whether no out may fall.
        Label(scene, "Text", tile, Anchored({0, 0}, {8, 2}, {62, 50}), "", 44, palette::kAccent, TextAlign::Left);
        // The stars earned, small in the lower right corner, past the end of the goal's second line.
        for (int s = 1; s <= 3; ++s)
            Panel(scene, "Star" + std::to_string(s), tile, Anchored({1, 1}, {-8.0f - (3 - s) * 18.0f, -10}, {14, 14}),
                  kStar)
                ->object()
                .SetActive(false);
        const TileGoal goal = ShortGoal(db.challenges[static_cast<std::size_t>(i)].targetStr);
        if (goal.withoutOut)
            Label(scene, "NoOut", tile, Anchored({1, 0}, {-8, 2}, {160, 50}), "NO OUT", kSmallestText, kNoOut,
                  TextAlign::Right);
        // Under them the goal, on up to two lines across the tile.
        RectDef goalRect = Anchored({0, 1}, {8, -2}, {-16, kTileHeight - 54});
        goalRect.anchorMax.x = 1;
        Label(scene, "Goal", tile, goalRect, goal.text, kSmallestText, palette::kText, TextAlign::Left);
        locks->tiles.push_back({button, Padlock(scene, tile)});
        tile->AddComponent<SetGameLevel>();
        Bind(button, sounds, [menu, i] { menu->LoadChallenge(i); });
        button->onRefused = [hint, i, tile] { hint->Refuse(i, tile); };
        menu->challengeButtons.push_back(tile);
        opener->buttons.push_back(tile);
        ui->levels.push_back(tile);
    }
}

// The calibration: the whole screen takes the taps (a key taps the middle of the screen, so keys
// count too), a ball crosses a line on the beat, and DONE closes it.
LatencyCalibration* BuildCalibrationPanel(Scene& scene, SceneObject* canvas, SoundManagerController* sounds) {
    SceneObject* panel = UiNode(scene, "CalibrationPanel", canvas, Stretch());
    auto* calibration = panel->AddComponent<LatencyCalibration>();
    calibration->panel = panel;
    SceneObject* area = UiNode(scene, "TapArea", panel, OverWholeScreen());
    area->AddComponent<Image>(Color{0.02f, 0.04f, 0.1f, 0.93f});
    area->AddComponent<Button>()->onClick = [calibration] { calibration->Tap(); };
    Label(scene, "Heading", panel, Anchored({0.5f, 0}, {0, 120}, {1400, 90}), "CALIBRATE YOUR TAP", 64,
          palette::kAccent);
    calibration->status = Label(scene, "Status", panel, Anchored({0.5f, 0}, {0, 250}, {1600, 70}), "", 46, palette::kText);
    SceneObject* lane = UiNode(scene, "Lane", panel, Anchored({0.5f, 0.5f}, {0, 0}, {calibration->laneWidth, 80}));
    lane->AddComponent<Image>(palette::kPanelLight);
    Panel(scene, "Line", lane, Anchored({0.5f, 0.5f}, {0, 0}, {8, 160}), palette::kAccent);
    calibration->ball = &Panel(scene, "Ball", lane, Anchored({0.5f, 0.5f}, {0, 0}, {56, 56}),
                               Color{0.85f, 0.1f, 0.12f, 1.0f})->object();
    Button* done = ButtonNode(scene, "DoneButton", panel, Anchored({0.5f, 1}, {0, -60}, {380, kButtonHeight}), "DONE",
                              palette::kButton, 48);
    Bind(done, sounds, [calibration] { calibration->Close(); });
    panel->SetActive(false);
    return calibration;
}

// "Timing help": the readout and strip of each delivery in a match, on for a player's first
// matches until the player chooses; the button shows and flips the choice.
template <class Caption>
void BuildTimingHelpRow(Scene& scene, SceneObject* panel, SoundManagerController* sounds, Caption& caption,
                        float x, float width, float y) {
    caption("TimingHelp", "TIMING HELP", y);
    Prefs* prefs = scene.context().prefs;
    const bool on = prefs && TimingFeedback::HelpOn(*prefs, false);
    Button* toggle = ButtonNode(scene, "TimingHelp", panel, Anchored({0, 0}, {x, y}, {width, kButtonHeight}),
                                on ? "ON" : "OFF", on ? palette::kButton : palette::kPanelLight, 44);
    Text* label = toggle->object().Find("Caption")->GetComponent<Text>();
    Image* face = toggle->object().GetComponent<Image>();
    Bind(toggle, sounds, [prefs, label, face] {
        if (!prefs) return;
        const bool nowOn = !TimingFeedback::HelpOn(*prefs, false);
        prefs->SetInt(TimingFeedback::kHelpKey, nowOn ? 1 : 0);
        label->SetText(nowOn ? "ON" : "OFF");
        face->SetColor(nowOn ? palette::kButton : palette::kPanelLight);
    });
}

void BuildSettingsPanel(Scene& scene, SceneObject* panel, UIController* ui, SoundManagerController* sounds,
                        LatencyCalibration* calibration) {
    // The panel is modal: a shade over the whole screen dims the menu and takes every press
    // outside the settings' own controls, so none reaches a menu button hidden under it.
    SceneObject* shade = UiNode(scene, "Shade", panel, OverWholeScreen());
    shade->AddComponent<Image>(Color{0.0f, 0.0f, 0.0f, 0.55f});
    shade->AddComponent<Button>()->SetInteractable(false);
    Panel(scene, "Box", panel, Stretch(), palette::kPanelOpaque);
    Label(scene, "Heading", panel, Anchored({0, 0}, {50, 20}, {500, kButtonHeight}), "SETTINGS", 64, palette::kAccent,
          TextAlign::Left);
    // Caption and control side by side, one row a thumb's height.
    constexpr float kControlX = 330.0f, kControlWidth = 520.0f;
    // Under the heading row (which holds DONE), five rows a thumb high.
    constexpr float kRow0 = 20.0f + kButtonHeight + 16.0f, kRowStep = kButtonHeight + 8.0f;
    auto caption = [&](const char* name, const char* text, float y) {
        Label(scene, std::string(name) + "Caption", panel, Anchored({0, 0}, {50, y}, {260, kButtonHeight}), text, 44,
              palette::kMuted, TextAlign::Left);
    };
    caption("Quality", "QUALITY", kRow0);
    SceneObject* quality = UiNode(scene, "Quality", panel, Anchored({0, 0}, {kControlX, kRow0}, {kControlWidth, kButtonHeight}));
    quality->AddComponent<Image>(palette::kPanelLight);
    ui->dropdownQuality = quality->AddComponent<Dropdown>(QualityNames::Names(1.0f));
    Dropdown* dropdown = ui->dropdownQuality;
    quality->AddComponent<QualityNames>()->stepper = dropdown;
    dropdown->onValueChanged = [ui, dropdown](int) { ui->ChangeQuality(dropdown); };

    // A slider's knob is nearly as tall as the row and centred on the ends of its track: the track
    // is inset by half a knob, so at 0 and at full the knob stays inside the row's box.
    constexpr float kKnobHalf = kButtonHeight * 0.45f;
    SliderDef volume;
    volume.value = 1.0f;
    auto slider = [&](const char* name, const char* text, float y) {
        caption(name, text, y);
        Panel(scene, std::string(name) + "Box", panel, Anchored({0, 0}, {kControlX, y}, {kControlWidth, kButtonHeight}),
              palette::kPanelLight);
        return UiNode(scene, name, panel,
                      Anchored({0, 0}, {kControlX + kKnobHalf, y}, {kControlWidth - 2 * kKnobHalf, kButtonHeight}))
            ->AddComponent<Slider>(volume);
    };
    ui->slider_Music = slider("Music", "MUSIC", kRow0 + kRowStep);
    ui->slider_Sound = slider("Sound", "SOUND", kRow0 + 2 * kRowStep);
    Slider* music = ui->slider_Music;
    Slider* sound = ui->slider_Sound;
    music->onValueChanged = [ui, music](float) { ui->ChangeMusic(music); };
    sound->onValueChanged = [ui, sound](float) { ui->ChangeSound(sound); };
    BuildTimingHelpRow(scene, panel, sounds, caption, kControlX, kControlWidth, kRow0 + 3 * kRowStep);
    caption("Calibrate", "DELAY", kRow0 + 4 * kRowStep);
    Button* calibrate = ButtonNode(scene, "CalibrateButton", panel,
                                   Anchored({0, 0}, {kControlX, kRow0 + 4 * kRowStep}, {kControlWidth, kButtonHeight}), "CALIBRATE",
                                   palette::kPanelLight, 44);
    Bind(calibrate, sounds, [calibration] { calibration->Open(); });

    Button* close = ButtonNode(scene, "CloseButton", panel, Anchored({1, 0}, {-50, 20}, {300, kButtonHeight}),
                               "DONE", palette::kButton, 48);
    Bind(close, sounds, [ui, panel] { ui->OpenCloseSettingPanel(panel); });
}

// `def` placed on a parent taller than the reference height just where it stood in a band of that
// height across the parent's middle.
RectDef InMiddleOfTallerParent(RectDef def) {
    const float low = def.anchorMin.y, high = def.anchorMax.y;
    def.anchorMin.y = def.anchorMax.y = 0.5f;
    def.size.y += (high - low) * kReferenceHeight;
    def.offset.y += (low + (high - low) * def.pivot.y - 0.5f) * kReferenceHeight;
    return def;
}

// An upright screen (taller than wide) has the whole of its height for the title, team and
// challenge screens: their controls stand in a column or a grid three across, centred on the
// screen, larger; the other screens and panels keep their landscape layout in the middle.
void LayOutForPortrait(SceneObject* canvas, const Screens& screens, SceneObject* calibration) {
    auto* shape = canvas->AddComponent<ScreenShapeLayout>();
    auto place = [shape](SceneObject* object, const RectDef& portrait) {
        if (object) shape->Add(object->GetComponent<RectTransform>(), portrait);
    };
    place(canvas, Stretch());
    place(calibration, MiddleBand());
    // The record and the tournament keep their landscape layout in the middle of the screen, but
    // BACK stays in the top row beside the ball stock, as on every screen.
    for (SceneObject* kept : {screens.record, screens.tournament})
        for (SceneObject* child : kept->children())
            if (auto* rect = child->GetComponent<RectTransform>(); rect && child->name() != "BackButton")
                place(child, InMiddleOfTallerParent(rect->def()));

    SceneObject* title = screens.title;
    place(title->Find("Title"), Anchored({0.5f, 0.5f}, {0, -1000}, {1200, 180}));
    place(title->Find("Subtitle"), Anchored({0.5f, 0.5f}, {0, -860}, {1200, 60}));
    struct Row {
        const char* name;
        float centre, height;
    };
    const Row column[] = {{"QuickMatchButton", -650, 220}, {"ChallengesButton", -400, 220},
                          {"TournamentButton", -170, 180}, {"PracticeButton", 40, 180},
                          {"RecordButton", 250, 180},      {"HowToBatButton", 460, 180}};
    for (const Row& r : column) place(title->Find(r.name), Anchored({0.5f, 0.5f}, {0, r.centre}, {1400, r.height}));

    SceneObject* teams = screens.teams;
    place(teams->Find("Heading"), Anchored({0.5f, 0.5f}, {0, -860}, {1400, 90}));
    TeamDb db;
    for (std::size_t i = 0; i < db.teams.size(); ++i)
        place(teams->Find(db.teams[i].teamName),
              Anchored({0.5f, 0.5f}, {(i % 2 ? 1.0f : -1.0f) * 460.0f, -560.0f + static_cast<float>(i / 2) * 360.0f},
                       {880, 300}));

    // Twelve rows of three under the top row: each tile twice as wide and taller.
    constexpr float kTileWidth = 600.0f, kTileHeight = 190.0f, kGapX = 12.0f, kGapY = 6.0f, kBoard = 3.0f;
    const Vec2 gridSize{3 * kTileWidth + 2 * kGapX, 12 * kTileHeight + 11 * kGapY};
    // Centred on the screen below the top row.
    const float centre = (kBarY + kBarHeight) / 2;
    SceneObject* challenges = screens.challenges;
    place(challenges->Find("Board"), Anchored({0.5f, 0.5f}, {0, centre}, gridSize + Vec2{2 * kBoard, 2 * kBoard}));
    SceneObject* grid = challenges->Find("Grid");
    place(grid, Anchored({0.5f, 0.5f}, {0, centre}, gridSize));
    for (std::size_t i = 0; grid && i < grid->children().size(); ++i)
        place(grid->children()[i], Anchored({0, 0}, {static_cast<float>(i % 3) * (kTileWidth + kGapX),
                                                     static_cast<float>(i / 3) * (kTileHeight + kGapY)},
                                            {kTileWidth, kTileHeight}));
}

}  // namespace

TileGoal ShortGoal(const std::string& targetStr) {
    TileGoal goal;
    goal.text = targetStr;
    auto cut = [&goal](const std::string& part) {
        const std::size_t at = goal.text.find(part);
        if (at == std::string::npos) return false;
        goal.text.erase(at, part.size());
        return true;
    };
    goal.withoutOut = cut(" without any out");
    cut(" in an over");
    while (!goal.text.empty() && goal.text.back() == '.') goal.text.pop_back();
    return goal;
}

MenuBehaviours FindMenuBehaviours(Scene& scene) {
    MenuBehaviours found;
    for (auto& owned : scene.objects()) {
        if (!found.ui) found.ui = owned->GetComponent<UIController>();
        if (!found.menu) found.menu = owned->GetComponent<MenuManager>();
        if (!found.levelOpener) found.levelOpener = owned->GetComponent<LevelOpener>();
        if (!found.sounds) found.sounds = owned->GetComponent<SoundManagerController>();
    }
    return found;
}

void BuildMenuScene(Scene& scene) {
    SceneObject* cameraObj = scene.CreateObject("MenuCamera");
    cameraObj->AddComponent<Camera>()->farClip = 800.0f;
    BuildTitleBackdrop(scene, *cameraObj);

    SoundManagerController* sounds = BuildSoundBoard(scene);
    SceneObject* managers = scene.CreateObject("Managers");
    auto* ui = managers->AddComponent<UIController>();
    ui->musicPlayer = managers->AddComponent<AudioSource>(Sounds(*scene.context().audio).menuTheme, 1.0f, true);
    ui->musicPlayer->Play();
    auto* menu = managers->AddComponent<MenuManager>();
    menu->goldenStar = kGoldenStarSprite;

    SceneObject* canvas = UiNode(scene, "Canvas", nullptr, MiddleBand());
    Screens screens;
    screens.title = UiNode(scene, "TitleScreen", canvas, Stretch());
    screens.teams = UiNode(scene, "TeamScreen", canvas, Stretch());
    screens.challenges = UiNode(scene, "ChallengeScreen", canvas, Stretch());
    screens.record = UiNode(scene, "RecordScreen", canvas, Stretch());
    screens.tournament = UiNode(scene, "TournamentScreen", canvas, Stretch());
    screens.recordFiller = BuildRecordScreen(scene, screens.record);
    screens.bracket = BuildTournamentScreen(scene, screens.tournament, menu,
                                            [sounds](Button* b, std::function<void()> action) { Bind(b, sounds, action); });
    // Once every screen is known: each control keeps its own copy of the set.
    BackButton(scene, screens.record, screens, sounds);
    BackButton(scene, screens.tournament, screens, sounds);
    auto* opener = screens.challenges->AddComponent<LevelOpener>();
    BuildTopBar(scene, canvas, ui, sounds);

    SceneObject* settings = UiNode(scene, "SettingsPanel", canvas, Anchored({0.5f, 0.5f}, {0, 0}, {900, 1010}));
    BuildTitleScreen(scene, screens.title, screens, ui, sounds, settings, opener);
    BuildTeamScreen(scene, screens.teams, screens, menu, sounds);
    BuildCodePanel(scene, canvas, screens.teams, menu,
                   [sounds](Button* b, std::function<void()> action) { Bind(b, sounds, action); });
    BuildChallengeScreen(scene, screens.challenges, screens, menu, opener, ui, sounds);
    LatencyCalibration* calibration = BuildCalibrationPanel(scene, canvas, sounds);
    LayOutForPortrait(canvas, screens, &calibration->object());
    BuildSettingsPanel(scene, settings, ui, sounds, calibration);
    // Made after the settings panel, so it lies over the settings that open it.
    settings->SetActive(false);
    screens.Show(screens.title);
    // Back from a tournament's match: its bracket, with the result in it.
    if (StaticManager::tournamentMatch >= 0) {
        StaticManager::tournamentMatch = -1;
        screens.Show(screens.tournament);
    } else if (scene.context().scenes->PreviousSceneName() == kChallengesScene) {
        // Back from a challenge, the grid it was chosen from.
        scene.CreateObject("OpeningScreen")->AddComponent<OpeningScreen>()->open = [screens, opener] {
            screens.Show(screens.challenges);
            opener->Starts();
        };
    }
}

}  // namespace scenes
