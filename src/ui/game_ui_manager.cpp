#include "ui/game_ui_manager.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ads/ads_manager.h"
#include "core/ball.h"
#include "core/game_manager.h"
#include "core/static_manager.h"
#include "modes/challenge_db.h"
#include "modes/quick_match_manager.h"
#include "modes/scorecard.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/time.h"

using namespace engine;

namespace {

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
constexpr Color kBannerColor{1.0f, 0.82f, 0.2f, 1.0f};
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
    const Scorecard* card = StaticManager::scorecard;
    const MatchFlow flow = StaticManager::isPaused;
    const int revision = card ? card->revision() : -1;
    if (revision != drawnRevision_ || flow != shownFlow_) {
        // Once the match is decided the board stays as its last counted delivery left it, under
        // the end panel.
        if (card && flow != kMatchOver && revision != drawnRevision_) DrawScorecard(*card);
        if (flow == kWaitingForTap) ShowWaitingPanels();
        if (flow == kMatchOver && shownFlow_ != kMatchOver) ShowEndPanel(card);
        drawnRevision_ = revision;
        shownFlow_ = flow;
    }
    const bool running = flow == kRunning;
    if (pauseButton && pauseButton->activeSelf() != running) pauseButton->SetActive(running);
}

void GameUIManager::ShowWaitingPanels() {
    scoreUI->SetActive(false);
    hitButtons->SetActive(false);
    table->SetActive(true);
}

void GameUIManager::ShowEndPanel(const Scorecard* card) {
    scoreUI->SetActive(false);
    hitButtons->SetActive(false);
    topLeftUI->SetActive(false);
    topRightUI->SetActive(false);
    table->SetActive(false);
    gameOverMenu->SetActive(true);
    const Scorecard::Verdict verdict = card ? card->verdict() : Scorecard::Verdict::Open;
    OfferWaysOn(verdict);
    if (verdict == Scorecard::Verdict::Open) return;
    const char* caption = verdict == Scorecard::Verdict::Won ? "WinText" : "LoseText";
    if (SceneObject* shown = gameOverMenu->Find(caption))
        shown->SetActive(true);
    else
        log().Error("HUD caption \"" + gameOverMenu->name() + "/" + caption +
                    "\" is missing; the match ends without it");
}

void GameUIManager::ShowScore(int score) {
    scoreUI->SetActive(true);
    ShowBanner(score);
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

void GameUIManager::ShowBanner(int score) {
    if (!banner) return;
    // Written in place, so an out's line ("OUT - BOWLED BY A FAST BALL") allocates nothing in play.
    char line[48] = "";
    if (score == 6) std::snprintf(line, sizeof line, "SIX!");
    else if (score == 4) std::snprintf(line, sizeof line, "FOUR!");
    else if (score == 0) {
        // The stumps are down: the ball's record says what beat the batter.
        const GameManager* game = StaticManager::gameManager;
        if (game && game->ball)
            std::snprintf(line, sizeof line, "OUT - %s", MissReasonText(game->ball->timing.ReasonOfOut(game->fastBall)));
        else
            std::snprintf(line, sizeof line, "OUT");
    }
    banner->SetText(line);
    banner->SetColor(score == 0 ? kOutColor : kBannerColor);
}

void GameUIManager::DrawScorecard(const Scorecard& card) {
    if (card.innings())
        DrawInnings(card);
    else
        DrawChallenge(card);
    // Every other counted delivery of a quick match asks for an interstitial, the first one too.
    if (card.innings() && card.deliveries() > drawnDeliveries_) AlternateInterstitial();
    drawnDeliveries_ = card.deliveries();
}

void GameUIManager::DrawInnings(const Scorecard& card) {
    // The name chosen in the menu, as the player picked it.
    if (Text* name = Field(tableTeamNameText, "tableTeamNameText")) SetText(*name, card.battingSide());
    const std::vector<Scorecard::Batter>& batters = card.batters();
    for (std::size_t i = 0; i < batters.size(); ++i) {
        SceneObject* row = Row(static_cast<int>(i));
        if (!row) continue;
        const Scorecard::Batter& b = batters[i];
        SetLabel(row, "Name", b.name);
        SetLabel(row, "Runs_Balls", std::to_string(b.runs) + " (" + std::to_string(b.balls) + ")");
        SetLabel(row, "S_R", FormatFixed(b.strikeRate, 2));
        SetLabel(row, "4s", std::to_string(b.fours));
        SetLabel(row, "6s", std::to_string(b.sixes));
        SetLabel(row, "OutReason", b.outReason);
        SetLabel(row, "FoW", b.out ? std::to_string(b.fallOfWicket) : std::string());
    }
    PaintDismissals(card);

    SetLabel(topLeftUI, "Row1/TeamShortName", ShortName(card.battingSide()));
    SetLabel(topLeftUI, "Row1/BowlerTeamName", ShortName(card.bowlingSide()));
    SetLabel(topLeftUI, "Row1/TargetRun", std::to_string(card.target()));
    SetLabel(topLeftUI, "Row1/TotalRun", std::to_string(card.total()));
    SetLabel(topLeftUI, "Row1/OutPlayerNum", std::to_string(card.wickets()));
    SetLabel(topLeftUI, "Row2/CurrentRate", FormatFixed(card.RunRate(), 1));
    // The batter on strike and the one at the other end, who has not faced yet.
    const std::size_t striker = static_cast<std::size_t>(card.striker());
    constexpr const char* kCrease[2][2] = {{"Row3/PlayerName", "Row3/PlayerRun"},
                                           {"Row4/PlayerName", "Row4/PlayerRun"}};
    for (std::size_t k = 0; k < 2; ++k) {
        if (striker + k >= batters.size()) continue;
        SetLabel(topLeftUI, kCrease[k][0], batters[striker + k].name);
        SetLabel(topLeftUI, kCrease[k][1], std::to_string(batters[striker + k].runs));
    }

    SetLabel(topRightUI, "Row2/TargetOvers", card.targetOvers());
    SetLabel(topRightUI, "Row3/BowlerName", card.bowler());
    DrawOvers(card);
    DrawBoxes(card);
}

void GameUIManager::DrawChallenge(const Scorecard& card) {
    if (Text* text = Field(ChallengeTargetText, "ChallengeTargetText")) SetText(*text, card.challenge());
    if (Text* runs = Field(runsPointText, "runsPointText")) SetText(*runs, std::to_string(card.total()));
    if (Text* outs = Field(outNumText, "outNumText")) SetText(*outs, std::to_string(card.wickets()));
    DrawOvers(card);
    DrawBoxes(card);
    if (card.goalMet()) {
        if (Text* badge = LabelAt(topLeftUI, "Challenge/GoalMet")) badge->object().SetActive(true);
        if (Text* hint = LabelAt(table, "Footer/Hint")) {
            SetText(*hint, "Goal met! Play out the over to claim it.");
            hint->SetColor(kGoalMetColor);
        }
    }
}

void GameUIManager::DrawOvers(const Scorecard& card) {
    const std::string text = std::to_string(card.overs()) + "." + std::to_string(card.ballsOfOver());
    SetLabel(table, "Footer/OverNum", text);
    SetLabel(topRightUI, "Row2/OversNum", text);
}

void GameUIManager::DrawBoxes(const Scorecard& card) {
    for (std::size_t k = 0; k < card.boxes().size(); ++k) {
        Text* slot = StripLabel(static_cast<int>(k));
        if (!slot) continue;
        const int runs = card.boxes()[k];
        SetText(*slot, runs == Scorecard::kEmptyBox    ? std::string("-")
                       : runs == Scorecard::kWicketBox ? std::string("W")
                                                       : std::to_string(runs));
    }
}

void GameUIManager::PaintDismissals(const Scorecard& card) {
    for (; paintedWickets_ < card.wickets(); ++paintedWickets_) {
        Image* image = RowImage(Row(paintedWickets_));
        if (!image) continue;
        const Color crease = image->color();
        image->SetColor(kDismissedRow);
        // After the ninth out there is no one left to come in.
        const std::size_t incoming = static_cast<std::size_t>(paintedWickets_) + 2;
        if (incoming < playersInTable.size())
            if (Image* next = RowImage(playersInTable[incoming])) next->SetColor(crease);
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
    timeScaleBeforePause_ = time().timeScale();
    time().SetTimeScale(0.0f);
}

void GameUIManager::ContinueGame() {
    if (StaticManager::isPaused != kPausedByPlayer) return;
    StaticManager::isPaused = kRunning;
    pauseMenu->SetActive(false);
    hitButtons->SetActive(hitButtonsBeforePause_);
    // The stored scale may already be the next ball's: the ball in flight goes on as it flew.
    time().SetTimeScale(timeScaleBeforePause_);
}

void GameUIManager::OfferWaysOn(Scorecard::Verdict verdict) {
    if (playAgainButton) playAgainButton->SetActive(StaticManager::tournamentMatch < 0);
    if (nextChallengeButton)
        nextChallengeButton->SetActive(StaticManager::gameMode == kChallenge && verdict == Scorecard::Verdict::Won &&
                                       ChallengeDb::IsIndex(StaticManager::selectedChallengeIndex + 1));
    SceneObject* quit = gameOverMenu->Find("QuitButton");
    // At most the three buttons, in place: the panel opens in a frame of play, which allocates nothing.
    RectTransform* row[3];
    size_t count = 0;
    float width = 0.0f;
    for (SceneObject* b : {quit, playAgainButton, nextChallengeButton})
        if (b && b->activeSelf())
            if (auto* rect = b->GetComponent<RectTransform>()) {
                row[count++] = rect;
                width += rect->def().size.x;
            }
    constexpr float kGap = 30.0f;
    width += kGap * static_cast<float>(count == 0 ? 0 : count - 1);
    float x = -width * 0.5f;
    // The buttons hang from the panel's middle: the offset runs from there to each one's pivot.
    for (size_t i = 0; i < count; ++i) {
        RectDef& def = row[i]->def();
        def.offset.x = x + def.size.x * def.pivot.x;
        x += def.size.x + kGap;
    }
}

void GameUIManager::QuitGame() { LeaveFor("Menu"); }

void GameUIManager::PlayAgain() {
    const QuickMatchManager* match = StaticManager::quickMatchManager;
    if (match && match->matchSeed) StaticManager::nextMatchSeed = match->matchSeed;
    LeaveFor(scenes().ActiveSceneName());
}

void GameUIManager::NextChallenge() {
    if (!ChallengeDb::IsIndex(StaticManager::selectedChallengeIndex + 1)) return;
    ++StaticManager::selectedChallengeIndex;
    LeaveFor("Challenges");
}

void GameUIManager::LeaveFor(const std::string& scene) {
    // Copied first: the name may be the running scene's own.
    const std::string name = scene;
    StaticManager::isPaused = kRunning;
    // The next scene runs at normal speed, and no fast ball of this match waits for the next one.
    StaticManager::timeScale = 1.0f;
    time().SetTimeScale(1.0f);
    scenes().LoadScene(name);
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
    if (Text* label = LabelAt(root, path)) SetText(*label, text);
}

void GameUIManager::SetText(Text& label, std::string_view text) {
    // The whole card is drawn at every change; only what differs is written.
    if (label.text() != text) label.SetText(text);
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
