#include "sim/quick_match_sim.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <iomanip>
#include <sstream>

#include "core/ball.h"
#include "core/game_manager.h"
#include "core/point.h"
#include "core/static_manager.h"
#include "ads/ads_manager.h"
#include "engine/backends/headless/headless_app.h"
#include "engine/runtime/runtime.h"
#include "modes/quick_match_manager.h"
#include "platform/ui.h"
#include "scenes/match_hud.h"
#include "scenes/scenes.h"
#include "sim/delivery_probe.h"
#include "ui/game_ui_manager.h"

using namespace engine;

namespace {

// Taps here start a delivery; no control lies under it.
constexpr Vec2 kNeutralTap{960.0f, 1040.0f};
// Far beyond any real match (about 105 deliveries of a few seconds each), so a hang is reported.
constexpr long kMaxFrames = 60L * 60 * 60;
constexpr long kMaxFramesPerDelivery = 60L * 60;

std::string LabelText(SceneObject* root, const std::string& path) {
    if (!root) return "";
    SceneObject* node = root->Find(path);
    Text* text = node ? node->GetComponent<Text>() : nullptr;
    return text ? text->text() : "";
}

int ToInt(const std::string& s) {
    try {
        return std::stoi(s);
    } catch (...) {
        return 0;
    }
}

bool WantsPress(BotAim aim, const Ball& ball, const DeliveryProbe& probe, float pressDelay, double now) {
    if (ball.isHit) return false;
    switch (aim) {
        case BotAim::One: return probe.bounced && ball.point == Point::One;
        case BotAim::Two: return probe.bounced && ball.point == Point::Two;
        case BotAim::Three: return probe.bounced && ball.point == Point::Three;
        case BotAim::Four: return probe.bounced && ball.point == Point::Four;
        case BotAim::Six: return probe.bounced && ball.point == Point::Six;
        case BotAim::Late: return probe.Entered("Point0") && !probe.Entered("wickets");
        case BotAim::Early: return !probe.bounced && ball.object().parent() == nullptr;
        case BotAim::Random: return probe.bounced && now - probe.bounceTime >= pressDelay;
        case BotAim::None: return false;
    }
    return false;
}

}  // namespace

std::optional<QuickMatchResult> RunQuickMatch(const QuickMatchOptions& options, std::string& error) {
    std::optional<Bot> bot = Bot::Parse(options.bot, options.seed * 7919u + 17u, error);
    if (!bot) return std::nullopt;

    EngineConfig config;
    config.dataPath = options.dataDir;
    config.seed = options.seed;
    config.echoLog = options.echoLog;
    HeadlessApp app(config);
    scenes::RegisterGameScenes(app.engine().runtime());

    // A process may run several matches (tests, benchmarks); each starts as a fresh process would.
    StaticManager::ResetToDefaults();
    StaticManager::selectedTeam = options.team;
    app.LoadScene("Game");

    GameManager* game = StaticManager::gameManager;
    QuickMatchManager* match = StaticManager::quickMatchManager;
    GameUIManager* hud = StaticManager::gameUIManager;
    if (!game || !match || !hud) {
        error = "the scene \"Game\" did not register its managers";
        return std::nullopt;
    }
    if (options.fastScale) game->timeScaleOfFastBall = *options.fastScale;
    Ball* ball = game->ball;
    DeliveryProbe* probe = ball->object().AddComponent<DeliveryProbe>();

    QuickMatchResult result;
    bool deliveryOpen = false;
    SimDelivery current;
    BotAim aim = BotAim::None;
    float pressDelay = 0.0f;
    bool pressQueued = false;
    match->onResult = [&](int runs, bool out) {
        current.runs = runs;
        current.out = out;
        current.zone = PointName(ball->point);
        current.zoneEntries = probe->entries;
        result.deliveries.push_back(current);
        deliveryOpen = false;
    };

    long deliveryFrames = 0;
    while (StaticManager::isPaused != kMatchOver) {
        if (result.frames > kMaxFrames) {
            error = "the match did not finish within " + std::to_string(kMaxFrames) + " frames";
            return std::nullopt;
        }
        if (!deliveryOpen && StaticManager::isPaused == kWaitingForTap) {
            app.Tap(kNeutralTap);
            app.Step();
            ++result.frames;
            if (options.afterFrame) options.afterFrame();
            if (StaticManager::isPaused != kRunning) continue;
            probe->Reset();
            current = SimDelivery{};
            aim = bot->Next();
            current.aim = BotAimName(aim);
            current.timeScale = app.engine().time().timeScale();
            pressDelay = aim == BotAim::Random ? bot->RandomPressDelay() : 0.0f;
            pressQueued = false;
            deliveryOpen = true;
            deliveryFrames = 0;
            continue;
        }
        if (deliveryOpen && !pressQueued &&
            WantsPress(aim, *ball, *probe, pressDelay, app.engine().time().timeAsDouble())) {
            pressQueued = app.Click(scenes::kRightHitButtonPath);
        }
        bool pressedBefore = StaticManager::isPressed;
        app.Step();
        ++result.frames;
        if (options.afterFrame) options.afterFrame();
        // A press before the bounce has no bounce to count from and stays null.
        if (deliveryOpen && !pressedBefore && StaticManager::isPressed && probe->bounced)
            current.pressMs = (app.engine().time().timeAsDouble() - probe->bounceTime) * 1000.0;
        if (deliveryOpen && ++deliveryFrames > kMaxFramesPerDelivery) {
            error = "delivery " + std::to_string(result.deliveries.size() + 1) + " did not end";
            return std::nullopt;
        }
    }

    result.team = match->currentTeam ? match->currentTeam->teamName : options.team;
    result.opponent = match->bowlerTeam ? match->bowlerTeam->teamName : "";
    result.target = match->targetRun;
    result.won = match->totalRun > match->targetRun;
    result.total = match->totalRun;
    result.wickets = ToInt(LabelText(hud->topLeftUI, "Row1/OutPlayerNum"));
    result.balls = StaticManager::numOfPlayedBalls;
    result.overs = LabelText(hud->topRightUI, "Row2/OversNum");
    result.targetOvers = LabelText(hud->topRightUI, "Row2/TargetOvers");
    result.bowler = LabelText(hud->topRightUI, "Row3/BowlerName");
    result.reports = match->reports;
    result.interstitialRequests = hud->AdsManager ? hud->AdsManager->interstitialRequests : 0;
    for (SceneObject* row : hud->playersInTable) {
        SimScorecardRow r;
        r.name = LabelText(row, "Name");
        r.runsBalls = LabelText(row, "Runs_Balls");
        r.strikeRate = LabelText(row, "S_R");
        r.fours = LabelText(row, "4s");
        r.sixes = LabelText(row, "6s");
        r.outReason = LabelText(row, "OutReason");
        r.fallOfWicket = LabelText(row, "FoW");
        result.scorecard.push_back(r);
    }
    result.scaledSeconds = app.engine().time().timeAsDouble();
    result.realSeconds = app.engine().time().realtimeSinceStartup();
    match->onResult = nullptr;
    return result;
}

std::string QuickMatchJson(const QuickMatchResult& r) {
    nlohmann::ordered_json j;
    j["mode"] = "quick";
    j["team"] = r.team;
    j["opponent"] = r.opponent;
    j["target"] = r.target;
    j["result"] = r.won ? "won" : "lost";
    j["total"] = r.total;
    j["wickets"] = r.wickets;
    j["balls"] = r.balls;
    j["overs"] = r.overs;
    j["interstitialRequests"] = r.interstitialRequests;
    j["reports"] = r.reports;
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const SimDelivery& d : r.deliveries) {
        nlohmann::ordered_json e;
        e["zone"] = d.zone;
        e["runs"] = d.runs;
        e["out"] = d.out;
        e["timeScale"] = d.timeScale;
        e["pressMs"] = d.pressMs ? nlohmann::ordered_json(std::round(*d.pressMs * 10.0) / 10.0) : nlohmann::ordered_json();
        e["aim"] = d.aim;
        nlohmann::ordered_json entries = nlohmann::ordered_json::array();
        for (auto& [tag, ms] : d.zoneEntries) entries.push_back({tag, std::round(ms * 10.0) / 10.0});
        e["zoneEntries"] = entries;
        list.push_back(e);
    }
    j["deliveries"] = list;
    return j.dump();
}

std::string QuickMatchText(const QuickMatchResult& r) {
    std::ostringstream out;
    out << r.team << " v " << r.opponent << ", chasing " << r.target << "\n\n";
    out << std::left << std::setw(26) << "Batter" << std::setw(22) << "" << std::setw(10) << "R (B)"
        << std::setw(5) << "4s" << std::setw(5) << "6s" << std::setw(9) << "SR" << "FoW\n";
    for (const SimScorecardRow& row : r.scorecard)
        out << std::left << std::setw(26) << row.name << std::setw(22) << row.outReason << std::setw(10)
            << row.runsBalls << std::setw(5) << row.fours << std::setw(5) << row.sixes << std::setw(9)
            << row.strikeRate << row.fallOfWicket << "\n";
    out << "\nTotal " << r.total << "/" << r.wickets << "  Overs " << r.overs << " " << r.targetOvers
        << "  Bowler " << r.bowler << "\n";
    out << (r.won ? "Won" : "Lost") << ": " << r.total << " chasing " << r.target << " in " << r.deliveries.size()
        << " deliveries\n";
    return out.str();
}
