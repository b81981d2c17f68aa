#include "scenes/match_hud.h"

#include <string>

#include "ads/ads_manager.h"
#include "ads/ads_script.h"
#include "platform/ads.h"
#include "scenes/scene_kit.h"
#include "ui/chase_info.h"
#include "ui/match_code_label.h"
#include "ui/game_ui_manager.h"
#include "ui/timing_feedback.h"

using namespace engine;

namespace scenes {

namespace {

// Row colours: the two batters at the crease stand out; a dismissal turns its row red and
// hands the crease colour to the incoming batter's row.
constexpr Color kAtCrease{0.16f, 0.42f, 0.26f, 0.95f};
constexpr Color kWaiting{0.1f, 0.16f, 0.3f, 0.9f};

// Nothing in a match is drawn smaller than the least text of every screen.
constexpr float kSmallest = kSmallestText;

struct Column {
    const char* name;
    const char* header;
    float width;
    const char* initial;
    TextAlign align;
};
// Wide enough for the widest texts a match writes at the smallest size: the roster's names, the
// caption "Wicket hit by M.Ruiz Serrano", a whole innings' "101 (60)", a strike rate of "600.00".
constexpr Column kColumns[] = {
    {"Name", "", 420, "", TextAlign::Left},      {"OutReason", "", 600, "", TextAlign::Left},
    {"Runs_Balls", "R (B)", 190, "0 (0)", TextAlign::Center}, {"4s", "4s", 90, "0", TextAlign::Center},
    {"6s", "6s", 90, "0", TextAlign::Center},          {"S_R", "SR", 160, "0.00", TextAlign::Center},
    {"FoW", "FoW", 120, "", TextAlign::Center},
};

constexpr float ColumnsWidth() {
    float w = 0;
    for (const Column& c : kColumns) w += c.width;
    return w;
}

// A veil over the whole screen behind a panel, added as the panel's first child so the panel's
// box (drawn again by its "Box" child) and its controls stand on it. A `modal` veil also takes
// every press that misses the panel's controls, so nothing behind it is tapped.
void Backdrop(Scene& scene, SceneObject* panel, Color boxColor, float dim, bool modal) {
    SceneObject* shade =
        UiNode(scene, "Shade", panel, OverWholeScreen());
    shade->AddComponent<Image>(Color{0.0f, 0.0f, 0.0f, dim});
    if (modal) shade->AddComponent<Button>()->SetInteractable(false);
    Panel(scene, "Box", panel, Stretch(), boxColor);
}

void BuildTable(Scene& scene, MatchHud& hud, bool challenge) {
    // Below the two top panels, so the score stays in sight beside it, and above the bottom
    // banner, so an ad never covers the hint or the way out. A challenge keeps no batting card:
    // its table is only the footer, low on the screen, with the over count, the hint and the way out.
    const float width = ColumnsWidth() + 40, rowHeight = 42.0f, rowGap = 1.0f, footerHeight = kThumb;
    const float bottom = kBannerTop - 8.0f, top = 268.0f;
    const RectDef rect = challenge ? Anchored({0.5f, 1.0f}, {0, bottom - kReferenceHeight}, {width, footerHeight + 24})
                                   : Anchored({0.5f, 0.0f}, {0, top}, {width, bottom - top});
    Image* table = Panel(scene, "Table", hud.canvas, rect, palette::kPanel);
    hud.table = &table->object();
    // The batting side's name heads the names and their dismissals, in the row of the figures'
    // headings: the card keeps its height for the eleven rows.
    constexpr float kHeaderY = 8.0f, kHeaderHeight = 44.0f, kRowsY = kHeaderY + kHeaderHeight + 4.0f;
    hud.tableTeamNameText = Label(scene, "TeamName", hud.table,
                                  Anchored({0, 0}, {30, kHeaderY}, {kColumns[0].width + kColumns[1].width - 20, kHeaderHeight}),
                                  "", kSmallest, palette::kAccent, TextAlign::Left);

    SceneObject* header =
        UiNode(scene, "Header", hud.table, Anchored({0.5f, 0.0f}, {0, kHeaderY}, {width - 40, kHeaderHeight}));
    float x = 0;
    for (const Column& c : kColumns) {
        RectDef r = Anchored({0, 0.5f}, {x + 10, 0}, {c.width - 20, kHeaderHeight});
        Label(scene, std::string("Col") + c.name, header, r, c.header, kSmallest, palette::kMuted, c.align);
        x += c.width;
    }

    for (int i = 0; i < 11; ++i) {
        RectDef r = Anchored({0.5f, 0.0f}, {0, kRowsY + i * (rowHeight + rowGap)}, {width - 40, rowHeight});
        Image* row = Panel(scene, "Player" + std::to_string(i + 1), hud.table, r, i < 2 ? kAtCrease : kWaiting);
        float cx = 0;
        for (const Column& c : kColumns) {
            RectDef cr = Anchored({0, 0.5f}, {cx + 10, 0}, {c.width - 20, rowHeight});
            Label(scene, c.name, &row->object(), cr, c.initial, kSmallest, palette::kText, c.align);
            cx += c.width;
        }
        hud.playersInTable.push_back(&row->object());
    }

    if (challenge) {
        hud.tableTeamNameText->object().SetActive(false);
        header->SetActive(false);
        for (SceneObject* row : hud.playersInTable) row->SetActive(false);
    }

    // The way out, since between deliveries there is no pause panel to leave by: on the table,
    // beside the over count, and clear of where the left hit button shows on a 16:9 screen, so no
    // press meant for it ever lands on a hit.
    SceneObject* footer =
        UiNode(scene, "Footer", hud.table, Anchored({0.5f, 1.0f}, {0, -4}, {width - 24, footerHeight}));
    Label(scene, "OversCaption", footer, Anchored({0, 0.5f}, {4, 0}, {140, 50}), "OVERS", kSmallest, palette::kMuted,
          TextAlign::Left);
    Label(scene, "OverNum", footer, Anchored({0, 0.5f}, {150, 0}, {110, 50}), "0.0", 44, palette::kText,
          TextAlign::Left);
    hud.tableQuitButton = ButtonNode(scene, "QuitButton", footer, Anchored({0, 0.5f}, {270, 0}, {220, footerHeight}),
                                     "MENU", palette::kButtonAlt, 44);
    Label(scene, "Hint", footer, Anchored({1, 0.5f}, {-16, 0}, {820, 50}), "Tap anywhere to face the next ball",
          kSmallest, palette::kAccent, TextAlign::Right);
    // Offered by ReplayPlayer once a delivery has been seen; it stands where the hint's left end
    // would be, and the hint is right-aligned, so the two never share a press.
    hud.replayButton = ButtonNode(scene, "ReplayButton", footer, Anchored({0, 0.5f}, {510, 0}, {240, footerHeight}),
                                  "REPLAY", palette::kButton, 44);
    hud.replayButton->object().SetActive(false);
}

void BuildTopLeft(Scene& scene, MatchHud& hud, bool challenge) {
    Image* panel = Panel(scene, "TopLeftUI", hud.canvas, Anchored({0, 0}, {24, 24}, {640, 236}), palette::kPanel);
    hud.topLeftUI = &panel->object();
    SceneObject* p = hud.topLeftUI;
    // Both modes' labels exist in both scenes; each scene shows its own.
    SceneObject* challengeInfo = UiNode(scene, "Challenge", p, Stretch());
    hud.challengeTargetText = Label(scene, "ChallengeTarget", challengeInfo, Anchored({0.5f, 0}, {0, 8}, {600, 98}),
                                    "", kSmallest, palette::kText);
    // Shown once the goal can no longer be lost, while the over is played out.
    Label(scene, "GoalMet", challengeInfo, Anchored({0.5f, 0}, {0, 106}, {600, 50}), "GOAL MET! Play out the over.", kSmallest,
          Color{0.35f, 0.95f, 0.45f, 1.0f})
        ->object()
        .SetActive(false);
    Label(scene, "RunsCaption", challengeInfo, Anchored({0, 1}, {20, -20}, {140, 60}), "RUNS", kSmallest, palette::kMuted,
          TextAlign::Left);
    hud.runsPointText = Label(scene, "RunsPoint", challengeInfo, Anchored({0, 1}, {160, -20}, {120, 60}), "0", 46,
                              palette::kAccent, TextAlign::Left);
    Label(scene, "OutsCaption", challengeInfo, Anchored({0, 1}, {330, -20}, {140, 60}), "OUTS", kSmallest, palette::kMuted,
          TextAlign::Left);
    hud.outNumText = Label(scene, "OutNum", challengeInfo, Anchored({0, 1}, {470, -20}, {120, 60}), "0", 46,
                           palette::kAccent, TextAlign::Left);
    challengeInfo->SetActive(challenge);

    SceneObject* row1 = UiNode(scene, "Row1", p, Anchored({0, 0}, {16, 10}, {608, 64}));
    Label(scene, "TeamShortName", row1, Anchored({0, 0.5f}, {0, 0}, {100, 60}), "", kSmallest, palette::kAccent,
          TextAlign::Left);
    Label(scene, "Versus", row1, Anchored({0, 0.5f}, {96, 0}, {44, 60}), "v", kSmallest, palette::kMuted);
    Label(scene, "BowlerTeamName", row1, Anchored({0, 0.5f}, {146, 0}, {100, 60}), "", kSmallest, palette::kText,
          TextAlign::Left);
    Label(scene, "TotalRun", row1, Anchored({0, 0.5f}, {250, 0}, {110, 60}), "0", 50, palette::kText,
          TextAlign::Right);
    Label(scene, "Slash", row1, Anchored({0, 0.5f}, {360, 0}, {24, 60}), "/", 44, palette::kMuted);
    Label(scene, "OutPlayerNum", row1, Anchored({0, 0.5f}, {384, 0}, {60, 60}), "0", 50, palette::kText,
          TextAlign::Left);
    Label(scene, "TargetCaption", row1, Anchored({1, 0.5f}, {-80, 0}, {90, 60}), "TGT", kSmallest, palette::kMuted,
          TextAlign::Right);
    Label(scene, "TargetRun", row1, Anchored({1, 0.5f}, {0, 0}, {80, 60}), "", kSmallest, palette::kAccent,
          TextAlign::Right);

    SceneObject* row2 = UiNode(scene, "Row2", p, Anchored({0, 0}, {16, 76}, {608, 48}));
    Label(scene, "RateCaption", row2, Anchored({0, 0.5f}, {0, 0}, {210, 46}), "RUN RATE", kSmallest, palette::kMuted,
          TextAlign::Left);
    Label(scene, "CurrentRate", row2, Anchored({0, 0.5f}, {214, 0}, {120, 46}), "0.0", kSmallest, palette::kText,
          TextAlign::Left);
    // Runs still needed to win, kept by ChaseInfo.
    Label(scene, "NeedText", row2, Anchored({1, 0.5f}, {0, 0}, {260, 46}), "", kSmallest, palette::kAccent,
          TextAlign::Right);

    for (int i = 3; i <= 4; ++i) {
        SceneObject* row =
            UiNode(scene, "Row" + std::to_string(i), p, Anchored({0, 0}, {16, 126.0f + (i - 3) * 52}, {608, 48}));
        Label(scene, "PlayerName", row, Anchored({0, 0.5f}, {0, 0}, {470, 46}), "", kSmallest,
              i == 3 ? palette::kText : palette::kMuted, TextAlign::Left);
        Label(scene, "PlayerRun", row, Anchored({1, 0.5f}, {0, 0}, {120, 46}), "0", kSmallest,
              i == 3 ? palette::kText : palette::kMuted, TextAlign::Right);
    }
    for (const char* row : {"Row1", "Row2", "Row3", "Row4"}) p->Find(row)->SetActive(!challenge);
}

void BuildTopRight(Scene& scene, MatchHud& hud, bool challenge) {
    Image* panel = Panel(scene, "TopRightUI", hud.canvas, Anchored({1, 0}, {-24, 24}, {640, 236}), palette::kPanel);
    hud.topRightUI = &panel->object();
    SceneObject* p = hud.topRightUI;
    SceneObject* row2 = UiNode(scene, "Row2", p, Anchored({0, 0}, {16, 10}, {608, 64}));
    Label(scene, "OversCaption", row2, Anchored({0, 0.5f}, {0, 0}, {150, 60}), "OVERS", kSmallest, palette::kMuted,
          TextAlign::Left);
    Label(scene, "OversNum", row2, Anchored({0, 0.5f}, {150, 0}, {140, 60}), "0.0", 46, palette::kText,
          TextAlign::Left);
    Label(scene, "TargetOvers", row2, Anchored({1, 0.5f}, {0, 0}, {140, 60}), "", kSmallest, palette::kMuted,
          TextAlign::Right);
    SceneObject* row3 = UiNode(scene, "Row3", p, Anchored({0, 0}, {16, 78}, {608, 50}));
    Label(scene, "BowlerCaption", row3, Anchored({0, 0.5f}, {0, 0}, {180, 46}), "BOWLER", kSmallest, palette::kMuted,
          TextAlign::Left);
    Label(scene, "BowlerName", row3, Anchored({0, 0.5f}, {184, 0}, {424, 46}), "", kSmallest, palette::kText,
          TextAlign::Left);
    SceneObject* row4 = UiNode(scene, "Row4", p, Anchored({0, 0}, {16, 144}, {608, 76}));
    for (int i = 1; i <= 6; ++i) {
        Image* slot = Panel(scene, "Ball" + std::to_string(i), row4, Anchored({0, 0.5f}, {(i - 1) * 104.0f, 0}, {76, 76}),
                            palette::kPanelLight);
        hud.balls.push_back(Label(scene, "BallRun", &slot->object(), Stretch(), "-", 44, palette::kText));
    }
    // A challenge names no bowler, so an empty caption row would only look broken.
    row3->SetActive(!challenge);
}

void BuildOverlays(Scene& scene, MatchHud& hud) {
    SceneObject* hits = UiNode(scene, "HitButtons", hud.canvas, Stretch());
    hud.hitButtons = hits;
    hud.leftHitButton =
        ButtonNode(scene, "LeftHitButton", hits, Anchored({0, 1}, {40, -40}, {340, 340}), "HIT", palette::kButton, 72);
    hud.rightHitButton = ButtonNode(scene, "RightHitButton", hits, Anchored({1, 1}, {-40, -40}, {340, 340}), "HIT",
                                    palette::kButton, 72);
    hits->SetActive(false);

    // At the left edge, under the score it adds to and above the left hit button: the runs pop up
    // while the hit ball, its return and the keeper's take hold the middle of the picture, and an
    // out as the stumps go down in the middle.
    Image* score = Panel(scene, "ScoreUI", hud.canvas, Anchored({0, 0}, {24, 284}, {340, 210}), palette::kPanel);
    hud.scoreUI = &score->object();
    hud.scoreUIText = Label(scene, "ScoreText", hud.scoreUI, Stretch(), "", 130, palette::kText);
    // Part of the pop-up, so it comes and goes with it: "SIX!", "FOUR!" or the out and its cause,
    // across the picture just under the top panels (offsets from the pop-up's corner).
    hud.banner = Label(scene, "Banner", hud.scoreUI, Anchored({0, 0}, {960 - 24 - 550, 276 - 284}, {1100, 120}), "",
                       96, palette::kAccent);
    hud.scoreUI->SetActive(false);

    Image* banner = Panel(scene, "ReplayBanner", hud.canvas, Anchored({0.5f, 0}, {0, 24}, {420, 96}), palette::kPanel);
    hud.replayBanner = &banner->object();
    Label(scene, "Caption", hud.replayBanner, Stretch(), "REPLAY", 64, palette::kAccent);
    Label(scene, "Hint", hud.replayBanner, Anchored({0.5f, 1}, {0, 44}, {600, 40}), "Tap to skip", kSmallest, palette::kMuted);
    hud.replayBanner->SetActive(false);

    // A little right of the middle: the sky left of it is where the blimp swings.
    hud.pauseButton = ButtonNode(scene, "PauseButton", hud.canvas, Anchored({0.5f, 0}, {60, 14}, {kThumb, kThumb}), "II",
                                 palette::kPanelLight, 48);
    // Offered by the HUD while a delivery runs; a match opens waiting for the first tap.
    hud.pauseButton->object().SetActive(false);

    // The pause and end panels stand alone over the field: nothing moving shows through their
    // text. Paused, the match waits dimmed behind the panel, which holds every press.
    Image* pause =
        Panel(scene, "PauseMenu", hud.canvas, Anchored({0.5f, 0.5f}, {0, 0}, {760, 540}), palette::kPanelOpaque);
    hud.pauseMenu = &pause->object();
    Backdrop(scene, hud.pauseMenu, palette::kPanelOpaque, 0.55f, true);
    Label(scene, "Title", hud.pauseMenu, Anchored({0.5f, 0}, {0, 30}, {700, 100}), "PAUSED", 80, palette::kAccent);
    hud.continueButton = ButtonNode(scene, "ContinueButton", hud.pauseMenu, Anchored({0.5f, 0}, {0, 160}, {520, kThumb}),
                                    "CONTINUE", palette::kButton);
    hud.pauseQuitButton = ButtonNode(scene, "QuitButton", hud.pauseMenu, Anchored({0.5f, 1}, {0, -40}, {520, kThumb}),
                                     "QUIT TO MENU", palette::kButtonAlt);
    hud.pauseMenu->SetActive(false);

    Image* over =
        Panel(scene, "GameOverMenu", hud.canvas, Anchored({0.5f, 0.5f}, {0, 0}, {1340, 700}), palette::kPanelOpaque);
    hud.gameOverMenu = &over->object();
    // Dimmed behind it, but not modal: a tap anywhere returns to the menu.
    Backdrop(scene, hud.gameOverMenu, palette::kPanelOpaque, 0.45f, false);
    Text* win = Label(scene, "WinText", hud.gameOverMenu, Anchored({0.5f, 0}, {0, 50}, {1160, 180}), "YOU WON!", 130,
                      palette::kAccent);
    Text* lose = Label(scene, "LoseText", hud.gameOverMenu, Anchored({0.5f, 0}, {0, 50}, {1160, 180}), "YOU LOST", 130,
                       Color{1.0f, 0.35f, 0.3f, 1.0f});
    win->object().SetActive(false);
    lose->object().SetActive(false);
    // The final score and the chase, kept by ChaseInfo; in a challenge its goal, on two lines
    // when it is long.
    Label(scene, "ChaseText", hud.gameOverMenu, Anchored({0.5f, 0}, {0, 236}, {1160, 110}), "", 46, palette::kText);
    // Written by MatchCodeLabel: the code that plays this match again.
    Label(scene, "MatchCode", hud.gameOverMenu, Anchored({0.5f, 0}, {0, 350}, {1160, 50}), "", kSmallestText,
          palette::kAccent);
    Label(scene, "Hint", hud.gameOverMenu, Anchored({0.5f, 0}, {0, 408}, {1160, 50}), "Tap to return to the menu",
          kSmallestText, palette::kMuted);
    // The ways on, in one row that the HUD centres on what it offers.
    hud.gameOverQuitButton = ButtonNode(scene, "QuitButton", hud.gameOverMenu, Anchored({0.5f, 1}, {0, -40}, {300, kThumb}),
                                        "MENU", palette::kButtonAlt);
    hud.playAgainButton = ButtonNode(scene, "PlayAgainButton", hud.gameOverMenu,
                                     Anchored({0.5f, 1}, {0, -40}, {400, kThumb}), "PLAY AGAIN", palette::kButton);
    hud.nextChallengeButton = ButtonNode(scene, "NextChallengeButton", hud.gameOverMenu,
                                         Anchored({0.5f, 1}, {0, -40}, {480, kThumb}), "NEXT CHALLENGE",
                                         palette::kPanelLight);
    hud.nextChallengeButton->object().SetActive(false);
    hud.gameOverMenu->SetActive(false);

    // Between deliveries the match is one tap from the menu: the table's MENU asks first. The
    // prompt is modal, so no press around it starts the next delivery behind it.
    Image* prompt =
        Panel(scene, "LeavePrompt", hud.canvas, Anchored({0.5f, 0.5f}, {0, 0}, {900, 440}), palette::kPanelOpaque);
    hud.leavePrompt = &prompt->object();
    Backdrop(scene, hud.leavePrompt, palette::kPanelOpaque, 0.55f, true);
    Label(scene, "Question", hud.leavePrompt, Anchored({0.5f, 0}, {0, 50}, {860, 100}), "LEAVE THE MATCH?", 72,
          palette::kAccent);
    Label(scene, "Hint", hud.leavePrompt, Anchored({0.5f, 0}, {0, 150}, {860, 60}), "The match so far is not kept.",
          kSmallest, palette::kMuted);
    hud.stayButton = ButtonNode(scene, "StayButton", hud.leavePrompt, Anchored({0, 1}, {50, -40}, {370, kThumb}), "STAY",
                                palette::kButton);
    hud.leaveButton = ButtonNode(scene, "LeaveButton", hud.leavePrompt, Anchored({1, 1}, {-50, -40}, {370, kThumb}),
                                 "LEAVE", palette::kButtonAlt);
    hud.leavePrompt->SetActive(false);
}

}  // namespace

MatchHud BuildMatchHud(Scene& scene, bool challenge) {
    MatchHud hud;
    hud.canvas = UiNode(scene, "Canvas", nullptr, Stretch());
    BuildTopLeft(scene, hud, challenge);
    BuildTopRight(scene, hud, challenge);
    BuildTable(scene, hud, challenge);
    BuildOverlays(scene, hud);
    return hud;
}

GameUIManager* AttachGameUI(Scene& scene, const MatchHud& hud) {
    SceneObject* adsObj = scene.CreateObject("Ads");
    auto* adsScript = adsObj->AddComponent<ADSScript>();
    auto* adsManager = adsObj->AddComponent<::AdsManager>();
    adsManager->ADSScript = adsScript;

    auto* ui = hud.canvas->AddComponent<GameUIManager>();
    ui->table = hud.table;
    ui->tableTeamNameText = hud.tableTeamNameText;
    ui->playersInTable = hud.playersInTable;
    ui->runsPointText = hud.runsPointText;
    ui->outNumText = hud.outNumText;
    ui->topLeftUI = hud.topLeftUI;
    ui->ChallengeTargetText = hud.challengeTargetText;
    ui->topRightUI = hud.topRightUI;
    ui->balls = hud.balls;
    ui->pauseMenu = hud.pauseMenu;
    ui->gameOverMenu = hud.gameOverMenu;
    ui->hitButtons = hud.hitButtons;
    ui->scoreUI = hud.scoreUI;
    ui->scoreUIText = hud.scoreUIText;
    ui->banner = hud.banner;
    ui->pauseButton = &hud.pauseButton->object();
    ui->leavePrompt = hud.leavePrompt;
    ui->playAgainButton = &hud.playAgainButton->object();
    ui->nextChallengeButton = &hud.nextChallengeButton->object();
    ui->AdsManager = adsManager;

    hud.canvas->AddComponent<MatchCodeLabel>()->labelPath = "GameOverMenu/MatchCode";
    auto* chase = hud.canvas->AddComponent<ChaseInfo>();
    chase->needTextPath = "TopLeftUI/Row2/NeedText";
    chase->chaseTextPath = "GameOverMenu/ChaseText";

    hud.pauseButton->onClick = [ui] { ui->PauseGame(); };
    hud.continueButton->onClick = [ui] { ui->ContinueGame(); };
    hud.pauseQuitButton->onClick = [ui] { ui->QuitGame(); };
    hud.gameOverQuitButton->onClick = [ui] { ui->QuitGame(); };
    hud.playAgainButton->onClick = [ui] { ui->PlayAgain(); };
    hud.nextChallengeButton->onClick = [ui] { ui->NextChallenge(); };
    hud.tableQuitButton->onClick = [ui] { ui->AskToLeave(); };
    hud.leaveButton->onClick = [ui] { ui->QuitGame(); };
    hud.stayButton->onClick = [ui] { ui->StayInMatch(); };
    return ui;
}

TimingFeedback* AttachTimingFeedback(Scene& scene, SceneObject* canvas, const DeliveryTiming* timing, const Point* zone,
                                     const bool* fastBall) {
    auto* feedback = canvas->AddComponent<TimingFeedback>();
    feedback->timing = timing;
    feedback->zone = zone;
    feedback->fastBall = fastBall;
    // Under the batter's feet in the delivery view, clear of the hit buttons at the sides.
    feedback->readout = Label(scene, "TimingReadout", canvas, Anchored({0.5f, 0.0f}, {0, 690}, {1000, 96}), "", 68,
                              palette::kText);
    Image* strip = Panel(scene, "TimingStrip", canvas, Anchored({0.5f, 0.0f}, {0, 800}, {feedback->stripWidth + 16, 40}),
                         palette::kPanel);
    SceneObject* lane = UiNode(scene, "Bands", &strip->object(), Anchored({0.5f, 0.5f}, {0, 0}, {feedback->stripWidth, 24}));
    for (int i = 0; i < TimingFeedback::kBands; ++i)
        feedback->bands.push_back(
            Panel(scene, "Band" + std::to_string(i), lane, Anchored({0.0f, 0.5f}, {0, 0}, {10, 24}), palette::kText));
    feedback->tick = Panel(scene, "Press", lane, Anchored({0.0f, 0.5f}, {0, 0}, {6, 40}), palette::kText);
    feedback->strip = &strip->object();
    feedback->readout->object().SetActive(false);
    feedback->strip->SetActive(false);
    return feedback;
}

}  // namespace scenes
