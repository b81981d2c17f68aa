#include "hud_fixture.h"

#include "ads/ads_manager.h"
#include "ads/ads_script.h"
#include "ui/game_ui_manager.h"

using namespace engine;

namespace hud_fixture {

namespace {

Text* AddLabel(Scene& scene, SceneObject* parent, const std::string& name, const std::string& text = "") {
    return scene.CreateObject(name, parent)->AddComponent<Text>(text);
}

SceneObject* Node(Scene& scene, SceneObject* parent, const std::string& name) {
    return scene.CreateObject(name, parent);
}

void BuildTable(Scene& scene, HudFixture& hud) {
    hud.table = Node(scene, hud.root, "Table");
    hud.tableTeamNameText = AddLabel(scene, hud.table, "TeamName");
    for (int i = 0; i < kRows; ++i) {
        SceneObject* row = Node(scene, hud.table, "Player" + std::to_string(i + 1));
        row->AddComponent<Image>(RowColor(i));
        AddLabel(scene, row, "Name");
        AddLabel(scene, row, "Runs_Balls", "0 (0)");
        AddLabel(scene, row, "S_R", kStrikeRateStart);
        AddLabel(scene, row, "4s", "0");
        AddLabel(scene, row, "6s", "0");
        AddLabel(scene, row, "OutReason");
        AddLabel(scene, row, "FoW");
        hud.playersInTable.push_back(row);
    }
    AddLabel(scene, Node(scene, hud.table, "Footer"), "OverNum", "0.0");
}

void BuildTopLeft(Scene& scene, HudFixture& hud) {
    hud.topLeftUI = Node(scene, hud.root, "TopLeftUI");
    SceneObject* row1 = Node(scene, hud.topLeftUI, "Row1");
    AddLabel(scene, row1, "TeamShortName");
    AddLabel(scene, row1, "BowlerTeamName");
    AddLabel(scene, row1, "TargetRun");
    AddLabel(scene, row1, "TotalRun", "0");
    AddLabel(scene, row1, "OutPlayerNum", "0");
    AddLabel(scene, Node(scene, hud.topLeftUI, "Row2"), "CurrentRate", "0.0");
    for (const char* name : {"Row3", "Row4"}) {
        SceneObject* row = Node(scene, hud.topLeftUI, name);
        AddLabel(scene, row, "PlayerName");
        AddLabel(scene, row, "PlayerRun", "0");
    }
    hud.challengeTargetText = AddLabel(scene, hud.topLeftUI, "ChallengeTarget");
    hud.runsPointText = AddLabel(scene, hud.topLeftUI, "RunsPoint", "0");
    hud.outNumText = AddLabel(scene, hud.topLeftUI, "OutNum", "0");
}

void BuildTopRight(Scene& scene, HudFixture& hud) {
    hud.topRightUI = Node(scene, hud.root, "TopRightUI");
    SceneObject* row2 = Node(scene, hud.topRightUI, "Row2");
    AddLabel(scene, row2, "TargetOvers");
    AddLabel(scene, row2, "OversNum", "0.0");
    AddLabel(scene, Node(scene, hud.topRightUI, "Row3"), "BowlerName");
    SceneObject* row4 = Node(scene, hud.topRightUI, "Row4");
    for (int i = 1; i <= 6; ++i)
        hud.balls.push_back(AddLabel(scene, Node(scene, row4, "Ball" + std::to_string(i)), "BallRun", kStripStart));
}

void BuildOverlays(Scene& scene, HudFixture& hud) {
    hud.hitButtons = Node(scene, hud.root, "HitButtons");
    Node(scene, hud.hitButtons, "LeftHitButton");
    Node(scene, hud.hitButtons, "RightHitButton");
    hud.hitButtons->SetActive(false);

    hud.scoreUI = Node(scene, hud.root, "ScoreUI");
    hud.scoreUIText = AddLabel(scene, hud.scoreUI, "ScoreText");
    hud.scoreUI->SetActive(false);

    hud.pauseMenu = Node(scene, hud.root, "PauseMenu");
    hud.pauseMenu->SetActive(false);

    hud.gameOverMenu = Node(scene, hud.root, "GameOverMenu");
    AddLabel(scene, hud.gameOverMenu, "WinText", "YOU WON!")->object().SetActive(false);
    AddLabel(scene, hud.gameOverMenu, "LoseText", "YOU LOST")->object().SetActive(false);
    hud.gameOverMenu->SetActive(false);
}

}  // namespace

Color RowColor(int row) {
    float f = static_cast<float>(row + 1) / static_cast<float>(kRows + 1);
    return Color{f, 0.5f * f, 1.0f - f, 1.0f};
}

HudFixture BuildHudFixture(Scene& scene) {
    HudFixture hud;
    hud.root = scene.CreateObject("Canvas");
    BuildTopLeft(scene, hud);
    BuildTopRight(scene, hud);
    BuildTable(scene, hud);
    BuildOverlays(scene, hud);
    return hud;
}

GameUIManager* AttachGameUI(Scene& scene, const HudFixture& hud) {
    SceneObject* adsObject = scene.CreateObject("Ads");
    auto* script = adsObject->AddComponent<ADSScript>();
    auto* adsManager = adsObject->AddComponent<::AdsManager>();
    adsManager->ADSScript = script;

    auto* ui = hud.root->AddComponent<GameUIManager>();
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
    ui->AdsManager = adsManager;
    return ui;
}

std::string LabelText(const SceneObject* root, const std::string& path) {
    SceneObject* node = root->Find(path);
    Text* text = node ? node->GetComponent<Text>() : nullptr;
    return text ? text->text() : "<missing>";
}

}  // namespace hud_fixture
