#include "ui/game_ui_manager.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "ads/ads_manager.h"
#include "core/game_manager.h"
#include "core/static_manager.h"
#include "modes/team.h"
#include "platform/input.h"
#include "platform/time.h"

using namespace engine;

namespace {

// The label at `path` under `root`. A missing label is a fault of the scene, reported loudly.
Text& LabelAt(SceneObject* root, const std::string& path) {
    SceneObject* node = root->Find(path);
    Text* text = node ? node->GetComponent<Text>() : nullptr;
    if (!text) throw std::logic_error("HUD label \"" + root->name() + "/" + path + "\" is missing");
    return *text;
}

Text& RowLabel(SceneObject* row, const char* child) { return LabelAt(row, child); }

// The groups of decimal digits in `text`, in order: "12 (8)" gives 12 and 8.
std::vector<int> DigitGroups(const std::string& text) {
    std::vector<int> groups;
    std::size_t i = 0;
    while (i < text.size()) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
        groups.push_back(std::atoi(text.substr(i, end - i).c_str()));
        i = end;
    }
    return groups;
}

struct RunsBalls {
    int runs = 0;
    int balls = 0;
};

RunsBalls ReadRunsBalls(SceneObject* row) {
    std::vector<int> groups = DigitGroups(RowLabel(row, "Runs_Balls").text());
    RunsBalls rb;
    if (groups.size() > 0) rb.runs = groups[0];
    if (groups.size() > 1) rb.balls = groups[1];
    return rb;
}

void WriteRunsBalls(SceneObject* row, RunsBalls rb) {
    RowLabel(row, "Runs_Balls").SetText(std::to_string(rb.runs) + " (" + std::to_string(rb.balls) + ")");
}

// `value` with a fixed number of decimals, rounded half away from zero on its shortest decimal
// form, so 0.35f reads "0.4" as it is written rather than as its binary value.
std::string FormatFixed(float value, int decimals) {
    char buf[64];
#if defined(__cpp_lib_to_chars)
    auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    std::string s(buf, result.ptr);
#else
    // The web's C++ library has no float to_chars: the fewest decimals that read back as `value`.
    std::string s;
    for (int places = 0; places <= 45; ++places) {
        std::snprintf(buf, sizeof buf, "%.*f", places, static_cast<double>(value));
        s = buf;
        if (std::strtof(buf, nullptr) == value) break;
    }
#endif
    bool negative = !s.empty() && s[0] == '-';
    if (negative) s.erase(0, 1);
    std::size_t dot = s.find('.');
    std::string whole = dot == std::string::npos ? s : s.substr(0, dot);
    std::string frac = dot == std::string::npos ? "" : s.substr(dot + 1);
    frac.resize(static_cast<std::size_t>(decimals) + 1, '0');
    bool roundUp = frac.back() >= '5';
    std::string digits = whole + frac.substr(0, static_cast<std::size_t>(decimals));
    if (roundUp) {
        int i = static_cast<int>(digits.size()) - 1;
        while (i >= 0 && digits[i] == '9') digits[i--] = '0';
        if (i < 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[i];
    }
    std::size_t wholeLength = digits.size() - static_cast<std::size_t>(decimals);
    std::string out = digits.substr(0, wholeLength);
    if (decimals > 0) out += "." + digits.substr(wholeLength);
    if (negative && digits.find_first_not_of('0') != std::string::npos) out.insert(out.begin(), '-');
    return out;
}

std::string ShortName(const std::string& name) {
    std::string s = name.substr(0, 3);
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

constexpr Color kDismissedRow{1.0f, 0.0f, 0.0f, 1.0f};
// Components above 1 saturate: the runs show in full green, "OUT" in full red.
constexpr Color kRunsColor{0.0f, 170.0f, 0.0f, 1.0f};
constexpr Color kOutColor{255.0f, 0.0f, 0.0f, 1.0f};

}  // namespace

void GameUIManager::Awake() { StaticManager::gameUIManager = this; }

void GameUIManager::Start() {
    // A fast ball stored by the last reset of an earlier match belongs to that match.
    StaticManager::timeScale = 1.0f;
}

void GameUIManager::OnDestroy() { StaticManager::ClearSlot(StaticManager::gameUIManager, this); }

void GameUIManager::Update() {
    // A press on a control (pause, a hit button, quit) is that control's, not a tap.
    const bool tapped = input().GetPrimaryDown();
    if (tapped && StaticManager::isPaused == kWaitingForTap) {
        StaticManager::isPaused = kRunning;
        table->SetActive(false);
        // Applied before Initialize picks the next scale: this delivery runs at the one chosen
        // by the previous reset.
        time().SetTimeScale(StaticManager::timeScale);
        hitButtons->SetActive(true);
        StaticManager::gameManager->Initialize();
    }
    if (tapped && StaticManager::isPaused == kMatchOver) QuitGame();
}

void GameUIManager::ShowScore(int score) {
    scoreUI->SetActive(true);
    if (score != 0) {
        scoreUIText->SetColor(kRunsColor);
        scoreUIText->SetText(std::to_string(score));
    } else {
        scoreUIText->SetText("OUT");
        scoreUIText->SetColor(kOutColor);
    }
}

void GameUIManager::PlaceTeamToTable(const Team& team) {
    // The name chosen in the menu, as the player picked it.
    tableTeamNameText->SetText(StaticManager::selectedTeam);
    WritePlayers(team);
}

void GameUIManager::WritePlayers(const Team& team) {
    for (std::size_t i = 0; i < team.players.size(); ++i) RowLabel(playersInTable[i], "Name").SetText(team.players[i]);
}

void GameUIManager::PlaceInfosToTopLeftUI(const std::string& bowlerTeamName, const std::string& targetRun,
                                          const std::string& player1, const std::string& player2) {
    LabelAt(topLeftUI, "Row1/TeamShortName").SetText(ShortName(StaticManager::selectedTeam));
    LabelAt(topLeftUI, "Row1/BowlerTeamName").SetText(ShortName(bowlerTeamName));
    LabelAt(topLeftUI, "Row1/TargetRun").SetText(targetRun);
    LabelAt(topLeftUI, "Row3/PlayerName").SetText(player1);
    LabelAt(topLeftUI, "Row4/PlayerName").SetText(player2);
}

void GameUIManager::PlaceInfosToTopRightUI(const std::string& bowler, const std::string& idkOverNum) {
    LabelAt(topRightUI, "Row3/BowlerName").SetText(bowler);
    LabelAt(topRightUI, "Row2/TargetOvers").SetText(idkOverNum);
}

void GameUIManager::ChangeInfosInUI(int playerIndex, int runPoint, int totalRun) {
    SceneObject* row = playersInTable[static_cast<std::size_t>(playerIndex)];
    RunsBalls rb = ReadRunsBalls(row);
    rb.runs += runPoint;
    rb.balls += 1;
    WriteRunsBalls(row, rb);
    float strikeRate = static_cast<float>(rb.runs) / static_cast<float>(rb.balls) * 100.0f;
    RowLabel(row, "S_R").SetText(FormatFixed(strikeRate, 2));
    const char* boundary = runPoint == 6 ? "6s" : runPoint == 4 ? "4s" : nullptr;
    if (boundary) {
        Text& count = RowLabel(row, boundary);
        count.SetText(std::to_string(std::atoi(count.text().c_str()) + 1));
    }
    LabelAt(topRightUI, "Row2/OversNum").SetText(IncreaseOver());
    LabelAt(topLeftUI, "Row1/TotalRun").SetText(std::to_string(totalRun));
    WriteRunRate(totalRun);
    LabelAt(topLeftUI, "Row3/PlayerRun").SetText(std::to_string(rb.runs));
    const int n = StaticManager::numOfPlayedBalls;
    balls[static_cast<std::size_t>((n - 1) % 6)]->SetText(std::to_string(runPoint));
    AlternateInterstitial();
}

void GameUIManager::ChangeInfosInUI(int playerIndex, const std::string& reasonStr, int totalRun, int outPlayerNum,
                                    const std::string& nextPlayer1, const std::string& nextPlayer2) {
    SceneObject* row = playersInTable[static_cast<std::size_t>(playerIndex)];
    Image* image = row->GetComponent<Image>();
    const Color crease = image->color();
    image->SetColor(kDismissedRow);
    RowLabel(row, "OutReason").SetText(reasonStr);
    RunsBalls rb = ReadRunsBalls(row);
    rb.balls += 1;
    WriteRunsBalls(row, rb);
    RowLabel(row, "FoW").SetText(std::to_string(totalRun));
    LabelAt(topRightUI, "Row2/OversNum").SetText(IncreaseOver());
    // The incoming batter takes the colour the dismissed batter had at the crease.
    const std::size_t incoming = static_cast<std::size_t>(playerIndex) + 2;
    if (incoming < playersInTable.size()) playersInTable[incoming]->GetComponent<Image>()->SetColor(crease);
    LabelAt(topLeftUI, "Row1/OutPlayerNum").SetText(std::to_string(outPlayerNum));
    WriteRunRate(totalRun);
    LabelAt(topLeftUI, "Row3/PlayerName").SetText(nextPlayer1);
    LabelAt(topLeftUI, "Row3/PlayerRun").SetText("0");
    LabelAt(topLeftUI, "Row4/PlayerRun").SetText("0");
    LabelAt(topLeftUI, "Row4/PlayerName").SetText(nextPlayer2);
    AlternateInterstitial();
}

std::string GameUIManager::IncreaseOver() {
    const int n = StaticManager::numOfPlayedBalls;
    // The over rolls at the sixth delivery: six balls read "1.0", never "0.6".
    const float overs = std::floor(static_cast<float>(n) / 6.0f);
    const float ballsInOver = static_cast<float>(n) - 6.0f * overs;
    std::string text =
        std::to_string(static_cast<int>(overs)) + "." + std::to_string(static_cast<int>(ballsInOver));
    LabelAt(table, "Footer/OverNum").SetText(text);
    return text;
}

void GameUIManager::ChangeBowler(const std::string& newBowler) {
    LabelAt(topRightUI, "Row3/BowlerName").SetText(newBowler);
    for (int i = 1; i <= 6; ++i) LabelAt(topRightUI, "Row4/Ball" + std::to_string(i) + "/BallRun").SetText("-");
}

void GameUIManager::PlaceChallengeInfosToUI(const std::string& challengeText) {
    ChallengeTargetText->SetText(challengeText);
}

void GameUIManager::ChangeChallengeInfosToUI(int runPoint, int totalRun, int outNum) {
    const int n = StaticManager::numOfPlayedBalls;
    if (runPoint != 0) {
        // A challenge lasts one over, so the strip needs no wrapping.
        balls[static_cast<std::size_t>(n - 1)]->SetText(std::to_string(runPoint));
        runsPointText->SetText(std::to_string(totalRun));
    } else if (outNum != 0) {
        outNumText->SetText(std::to_string(outNum));
    }
}

void GameUIManager::PauseGame() {
    // Only a running delivery can be paused; pausing the wait or the end panel would leave the
    // match in a state no tap gets out of.
    if (StaticManager::isPaused != kRunning) return;
    StaticManager::isPaused = kPausedByPlayer;
    pauseMenu->SetActive(true);
    // A paused delivery takes no hit: the buttons go away with the game and come back with it.
    hitButtonsBeforePause_ = hitButtons->activeSelf();
    hitButtons->SetActive(false);
    time().SetTimeScale(0.0f);
}

void GameUIManager::ContinueGame() {
    if (StaticManager::isPaused != kPausedByPlayer) return;
    StaticManager::isPaused = kRunning;
    pauseMenu->SetActive(false);
    hitButtons->SetActive(hitButtonsBeforePause_);
    time().SetTimeScale(StaticManager::timeScale);
}

void GameUIManager::QuitGame() {
    StaticManager::isPaused = kRunning;
    // The menu runs at normal speed, and no fast ball of this match waits for the next one.
    StaticManager::timeScale = 1.0f;
    time().SetTimeScale(1.0f);
    scenes().LoadScene("Menu");
}

void GameUIManager::WriteRunRate(int totalRun) {
    // Runs per over; the callers have counted the delivery, so n is at least 1.
    const int n = StaticManager::numOfPlayedBalls;
    const float rate = static_cast<float>(totalRun * 6) / static_cast<float>(n);
    LabelAt(topLeftUI, "Row2/CurrentRate").SetText(FormatFixed(rate, 1));
}

void GameUIManager::AlternateInterstitial() {
    if (ads) {
        ads = false;
    } else {
        AdsManager->ShowAds();
        ads = true;
    }
}
