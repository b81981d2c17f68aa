#include "ui/game_ui_manager.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "ads/ads_manager.h"
#include "core/game_manager.h"
#include "core/static_manager.h"
#include "modes/team.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/time.h"

using namespace engine;

namespace {

// The first `count` groups of decimal digits in `text`, in order: "12 (8)" gives 12 and 8.
// Returns how many were found.
int DigitGroups(const std::string& text, int* groups, int count) {
    int found = 0;
    std::size_t i = 0;
    while (i < text.size() && found < count) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
        groups[found++] = std::atoi(text.c_str() + i);
        i = end;
    }
    return found;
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

// Room for "Wicket hit by " and any roster bowler's name.
constexpr std::size_t kOutReasonCapacity = 64;
constexpr std::size_t kHintCapacity = 64;

constexpr Color kDismissedRow{1.0f, 0.0f, 0.0f, 1.0f};
// Components above 1 saturate: the runs show in full green, "OUT" in full red.
constexpr Color kRunsColor{0.0f, 170.0f, 0.0f, 1.0f};
constexpr Color kOutColor{255.0f, 0.0f, 0.0f, 1.0f};
constexpr Color kGoalMetColor{0.35f, 0.95f, 0.45f, 1.0f};

}  // namespace

void GameUIManager::Awake() { StaticManager::gameUIManager = this; }

void GameUIManager::Start() {
    // A dismissal caption is the first long text a row gets, in the middle of play.
    for (SceneObject* row : playersInTable) {
        SceneObject* node = row ? row->Find("OutReason") : nullptr;
        if (Text* reason = node ? node->GetComponent<Text>() : nullptr) reason->ReserveText(kOutReasonCapacity);
    }
    // A challenge's table hint changes once its goal is met, in the frame a result comes in.
    SceneObject* hintNode = table ? table->Find("Footer/Hint") : nullptr;
    if (Text* hint = hintNode ? hintNode->GetComponent<Text>() : nullptr) hint->ReserveText(kHintCapacity);
    // A fast ball stored by the last reset of an earlier match belongs to that match.
    StaticManager::timeScale = 1.0f;
}

void GameUIManager::OnDestroy() { StaticManager::ClearSlot(StaticManager::gameUIManager, this); }

void GameUIManager::Update() {
    // A press on a control (pause, a hit button, quit) is that control's, not a tap.
    const bool tapped = input().GetPrimaryDown();
    // A tap that came in the frame the leave prompt opened waits for its answer too.
    const bool asking = leavePrompt && leavePrompt->activeSelf();
    if (tapped && StaticManager::isPaused == kWaitingForTap && !asking) {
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

void GameUIManager::LateUpdate() {
    // After the timed calls of the frame, which bring the results that end a delivery.
    const bool running = StaticManager::isPaused == kRunning;
    if (pauseButton && pauseButton->activeSelf() != running) pauseButton->SetActive(running);
}

void GameUIManager::ShowScore(int score) {
    scoreUI->SetActive(true);
    Text* text = Field(scoreUIText, "scoreUIText");
    if (!text) return;
    if (score != 0) {
        text->SetColor(kRunsColor);
        text->SetText(std::to_string(score));
    } else {
        text->SetText("OUT");
        text->SetColor(kOutColor);
    }
}

void GameUIManager::PlaceTeamToTable(const Team& team) {
    // The name chosen in the menu, as the player picked it.
    if (Text* name = Field(tableTeamNameText, "tableTeamNameText")) name->SetText(StaticManager::selectedTeam);
    WritePlayers(team);
}

void GameUIManager::WritePlayers(const Team& team) {
    for (std::size_t i = 0; i < team.players.size(); ++i)
        SetLabel(Row(static_cast<int>(i)), "Name", team.players[i]);
}

void GameUIManager::PlaceInfosToTopLeftUI(const std::string& bowlerTeamName, const std::string& targetRun,
                                          const std::string& player1, const std::string& player2) {
    SetLabel(topLeftUI, "Row1/TeamShortName", ShortName(StaticManager::selectedTeam));
    SetLabel(topLeftUI, "Row1/BowlerTeamName", ShortName(bowlerTeamName));
    SetLabel(topLeftUI, "Row1/TargetRun", targetRun);
    SetLabel(topLeftUI, "Row3/PlayerName", player1);
    SetLabel(topLeftUI, "Row4/PlayerName", player2);
}

void GameUIManager::PlaceInfosToTopRightUI(const std::string& bowler, const std::string& idkOverNum) {
    SetLabel(topRightUI, "Row3/BowlerName", bowler);
    SetLabel(topRightUI, "Row2/TargetOvers", idkOverNum);
}

void GameUIManager::ChangeInfosInUI(int playerIndex, int runPoint, int totalRun) {
    SceneObject* row = Row(playerIndex);
    RunsBalls rb = ReadRunsBalls(row);
    rb.runs += runPoint;
    rb.balls += 1;
    WriteRunsBalls(row, rb);
    float strikeRate = static_cast<float>(rb.runs) / static_cast<float>(rb.balls) * 100.0f;
    SetLabel(row, "S_R", FormatFixed(strikeRate, 2));
    const char* boundary = runPoint == 6 ? "6s" : runPoint == 4 ? "4s" : nullptr;
    if (boundary) {
        if (Text* count = LabelAt(row, boundary))
            count->SetText(std::to_string(std::atoi(count->text().c_str()) + 1));
    }
    SetLabel(topRightUI, "Row2/OversNum", IncreaseOver());
    SetLabel(topLeftUI, "Row1/TotalRun", std::to_string(totalRun));
    WriteRunRate(totalRun);
    SetLabel(topLeftUI, "Row3/PlayerRun", std::to_string(rb.runs));
    const int n = StaticManager::numOfPlayedBalls;
    if (Text* slot = StripLabel((n - 1) % 6)) slot->SetText(std::to_string(runPoint));
    AlternateInterstitial();
}

void GameUIManager::ChangeInfosInUI(int playerIndex, const std::string& reasonStr, int totalRun,
                                    int outPlayerNum, const std::string& nextPlayer1,
                                    const std::string& nextPlayer2) {
    SceneObject* row = Row(playerIndex);
    Image* image = RowImage(row);
    const Color crease = image ? image->color() : kDismissedRow;
    if (image) image->SetColor(kDismissedRow);
    SetLabel(row, "OutReason", reasonStr);
    RunsBalls rb = ReadRunsBalls(row);
    rb.balls += 1;
    WriteRunsBalls(row, rb);
    SetLabel(row, "FoW", std::to_string(totalRun));
    SetLabel(topRightUI, "Row2/OversNum", IncreaseOver());
    // The incoming batter takes the colour the dismissed batter had at the crease. After the
    // ninth out there is no one left to come in.
    const std::size_t incoming = static_cast<std::size_t>(playerIndex) + 2;
    if (image && incoming < playersInTable.size())
        if (Image* next = RowImage(playersInTable[incoming])) next->SetColor(crease);
    SetLabel(topLeftUI, "Row1/OutPlayerNum", std::to_string(outPlayerNum));
    WriteRunRate(totalRun);
    SetLabel(topLeftUI, "Row3/PlayerName", nextPlayer1);
    SetLabel(topLeftUI, "Row3/PlayerRun", "0");
    SetLabel(topLeftUI, "Row4/PlayerRun", "0");
    SetLabel(topLeftUI, "Row4/PlayerName", nextPlayer2);
    AlternateInterstitial();
}

std::string GameUIManager::IncreaseOver() {
    const int n = StaticManager::numOfPlayedBalls;
    // The over rolls at the sixth delivery: six balls read "1.0", never "0.6".
    const float overs = std::floor(static_cast<float>(n) / 6.0f);
    const float ballsInOver = static_cast<float>(n) - 6.0f * overs;
    std::string text =
        std::to_string(static_cast<int>(overs)) + "." + std::to_string(static_cast<int>(ballsInOver));
    SetLabel(table, "Footer/OverNum", text);
    return text;
}

void GameUIManager::ChangeBowler(const std::string& newBowler) {
    SetLabel(topRightUI, "Row3/BowlerName", newBowler);
    char path[] = "Row4/Ball1/BallRun";
    for (char i = '1'; i <= '6'; ++i) {
        path[9] = i;
        SetLabel(topRightUI, path, "-");
    }
}

void GameUIManager::PlaceChallengeInfosToUI(const std::string& challengeText) {
    if (Text* text = Field(ChallengeTargetText, "ChallengeTargetText")) text->SetText(challengeText);
}

void GameUIManager::ChangeChallengeInfosToUI(int runPoint, int totalRun, int outNum) {
    const int n = StaticManager::numOfPlayedBalls;
    // Otherwise the over count would stand at its starting text all through the challenge, and
    // after an out, whose strip slot stays as it was, nothing would show how far the over is.
    SetLabel(topRightUI, "Row2/OversNum", IncreaseOver());
    if (runPoint != 0) {
        // A challenge lasts one over, so the strip needs no wrapping.
        if (Text* slot = StripLabel(n - 1)) slot->SetText(std::to_string(runPoint));
        if (Text* runs = Field(runsPointText, "runsPointText")) runs->SetText(std::to_string(totalRun));
    } else if (outNum != 0) {
        if (Text* outs = Field(outNumText, "outNumText")) outs->SetText(std::to_string(outNum));
    }
}

void GameUIManager::ShowChallengeGoalMet() {
    if (Text* badge = LabelAt(topLeftUI, "Challenge/GoalMet")) badge->object().SetActive(true);
    if (Text* hint = LabelAt(table, "Footer/Hint")) {
        hint->SetText("Goal met! Play out the over to claim it.");
        hint->SetColor(kGoalMetColor);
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

void GameUIManager::AskToLeave() {
    if (!leavePrompt) {
        QuitGame();
        return;
    }
    leavePrompt->SetActive(true);
}

void GameUIManager::StayInMatch() {
    if (leavePrompt) leavePrompt->SetActive(false);
}

void GameUIManager::WriteRunRate(int totalRun) {
    // Runs per over; the callers have counted the delivery, so n is at least 1.
    const int n = StaticManager::numOfPlayedBalls;
    const float rate = static_cast<float>(totalRun * 6) / static_cast<float>(n);
    SetLabel(topLeftUI, "Row2/CurrentRate", FormatFixed(rate, 1));
}

void GameUIManager::AlternateInterstitial() {
    if (ads) {
        ads = false;
    } else {
        AdsManager->ShowAds();
        ads = true;
    }
}

void GameUIManager::ReportMissing(const std::string& what) {
    // Once per label: a missing one is met again at every delivery.
    if (!reportedMissing_.insert(what).second) return;
    log().Error("HUD " + what + " is missing; the match goes on without it");
}

Text* GameUIManager::LabelAt(SceneObject* root, std::string_view path) {
    SceneObject* node = root ? root->Find(path) : nullptr;
    Text* text = node ? node->GetComponent<Text>() : nullptr;
    if (!text && root) ReportMissing("label \"" + root->name() + "/" + std::string(path) + "\"");
    return text;
}

void GameUIManager::SetLabel(SceneObject* root, std::string_view path, std::string_view text) {
    if (Text* label = LabelAt(root, path)) label->SetText(text);
}

Text* GameUIManager::Field(Text* label, const char* name) {
    if (!label) ReportMissing(std::string("label ") + name);
    return label;
}

SceneObject* GameUIManager::Row(int index) {
    if (index >= 0 && static_cast<std::size_t>(index) < playersInTable.size() && playersInTable[index])
        return playersInTable[static_cast<std::size_t>(index)];
    ReportMissing("table row " + std::to_string(index));
    return nullptr;
}

Image* GameUIManager::RowImage(SceneObject* row) {
    if (!row) return nullptr;
    Image* image = row->GetComponent<Image>();
    if (!image) ReportMissing("image of the table row \"" + row->name() + "\"");
    return image;
}

Text* GameUIManager::StripLabel(int slot) {
    if (slot >= 0 && static_cast<std::size_t>(slot) < balls.size() && balls[static_cast<std::size_t>(slot)])
        return balls[static_cast<std::size_t>(slot)];
    ReportMissing("ball strip label " + std::to_string(slot));
    return nullptr;
}

GameUIManager::RunsBalls GameUIManager::ReadRunsBalls(SceneObject* row) {
    RunsBalls rb;
    Text* label = row ? LabelAt(row, "Runs_Balls") : nullptr;
    if (!label) return rb;
    int groups[2];
    int found = DigitGroups(label->text(), groups, 2);
    if (found > 0) rb.runs = groups[0];
    if (found > 1) rb.balls = groups[1];
    return rb;
}

void GameUIManager::WriteRunsBalls(SceneObject* row, RunsBalls rb) {
    SetLabel(row, "Runs_Balls", std::to_string(rb.runs) + " (" + std::to_string(rb.balls) + ")");
}
