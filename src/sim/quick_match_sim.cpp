/*
 * Plays one quick match in the scene "Game" with a bot and gathers the outcome into a
 * QuickMatchResult. RunQuickMatch puts the match's settings into StaticManager, loads the scene,
 * hands the frames to PlayMatch and then reads scores from the managers and display strings from
 * the HUD's labels. An optional ReplayCheck is run after every frame, ahead of the caller's own
 * hook. The JSON and text functions need just the finished result, the text one laying out its
 * scorecard with Columns.
 */
#include "sim/quick_match_sim.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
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
#include "sim/delivery_json.h"
#include "sim/match_driver.h"
#include "sim/replay_check.h"
#include "sim/sim_app.h"
#include "ui/game_ui_manager.h"

using namespace engine;

namespace {

// Yields an empty string when the root, the node or its Text is missing, so a changed HUD gives
// blank fields and not a crash.
std::string LabelText(SceneObject* root, const std::string& path) {
    if (!root) return "";
    SceneObject* node = root->Find(path);
    Text* text = node ? node->GetComponent<Text>() : nullptr;
    return text ? text->text() : "";
}

}  // namespace

std::optional<QuickMatchResult> RunQuickMatch(const QuickMatchOptions& options, std::string& error) {
    std::optional<Bot> bot = Bot::Parse(options.bot, ChoiceSeed(options.seed), error);
    if (!bot) return std::nullopt;

    EngineConfig config = SimConfig(options.dataDir, options.echoLog, options.seed);
    if (options.logHookErrors) config.hookErrors = EngineConfig::HookErrors::LogAndContinue;
    // The replay only draws: a headless run ticks it only when asked to check it.
    config.drawn = options.drawn || options.replayCheck;
    HeadlessApp app(config, 1.0 / options.frameRate);
    PrepareGame(app);
    // These have to be in place before LoadScene, so that the scene's objects find them when they
    // start.
    StaticManager::selectedTeam = options.team;
    StaticManager::nextMatchSeed = options.seed;
    StaticManager::tournamentMatch = options.tournamentMatch;
    app.LoadScene("Game");

    GameManager* game = StaticManager::gameManager;
    QuickMatchManager* match = StaticManager::quickMatchManager;
    GameUIManager* hud = StaticManager::gameUIManager;
    if (!game || !match || !hud) {
        error = "the scene \"Game\" did not register its managers";
        return std::nullopt;
    }
    if (options.fastScale) game->timeScaleOfFastBall = *options.fastScale;
    QuickMatchResult result;
    MatchPlay play;
    std::unique_ptr<ReplayCheck> replay;
    if (options.replayCheck) {
        // The unique_ptr takes over the returned pointer; null means there is nothing to check,
        // and the run stops before any ball is played.
        replay.reset(ReplayCheck::Attach(app));
        if (!replay) {
            error = "the scene \"Game\" holds no replay to check";
            return std::nullopt;
        }
    }
    std::function<void()> afterFrame = options.afterFrame;
    // The hook refers to the local `replay`, which outlives the PlayMatch call, and holds its own
    // copy of the caller's function, which may be empty.
    if (replay)
        afterFrame = [&replay, outer = options.afterFrame] {
            replay->AfterFrame();
            if (outer) outer();
        };
    if (!PlayMatch(app, *game, *bot, afterFrame, play, error)) return std::nullopt;
    if (replay) {
        result.replayed = replay->replayed;
        result.replayDifferences = replay->differences;
        result.replayFault = replay->fault;
    }
    result.deliveries = std::move(play.deliveries);
    result.frames = play.frames;
    result.reports = play.reports;

    // Without a current team the requested name is reported; a missing opponent is left blank.
    result.team = match->currentTeam ? match->currentTeam->teamName : options.team;
    result.opponent = match->bowlerTeam ? match->bowlerTeam->teamName : "";
    result.target = match->targetRun;
    result.code = match->MatchCodeText();
    // Reaching the target is not enough: with a target of 50, a total of 50 is lost and 51 is won.
    result.won = match->totalRun > match->targetRun;
    result.total = match->totalRun;
    result.wickets = match->scorecard.wickets();
    result.balls = StaticManager::numOfPlayedBalls;
    // Taken from the labels, so overs and bowler come out as the player would see them.
    result.overs = LabelText(hud->topRightUI, "Row2/OversNum");
    result.targetOvers = LabelText(hud->topRightUI, "Row2/TargetOvers");
    result.bowler = LabelText(hud->topRightUI, "Row3/BowlerName");
    result.interstitialRequests = hud->AdsManager ? hud->AdsManager->interstitialRequests : 0;
    // One result row per table row, in table order. Rows are not filtered, so an unused one comes
    // through with whatever its labels hold.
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
    // The result is returned even when storing fails, with `saved` false.
    result.saved = StoreEverything(app);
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
    j["deliveries"] = DeliveriesJson(r.deliveries);
    // The key appears only if something was replayed or differed, so its absence does not tell
    // whether a check was asked for.
    if (r.replayed > 0 || r.replayDifferences > 0)
        j["replayCheck"] = {{"replayed", r.replayed}, {"differences", r.replayDifferences}, {"fault", r.replayFault}};
    j["saved"] = r.saved;
    return j.dump();
}

namespace {

// Characters on screen: UTF-8 continuation bytes take no column of their own.
std::size_t DisplayWidth(const std::string& s) {
    std::size_t width = 0;
    // Continuation bytes have the form 10xxxxxx. An "é" is C3 A9: C3 masks to C0 and counts, A9
    // masks to 80 and does not, so the width is 1.
    for (unsigned char c : s) width += (c & 0xC0) != 0x80;
    return width;
}

// Rows of cells as a table: each column as wide as its widest cell, two spaces between columns,
// no spaces at the end of a line.
std::string Columns(const std::vector<std::vector<std::string>>& rows) {
    std::vector<std::size_t> widths;
    for (const auto& row : rows) {
        // Rows may differ in length; the widths grow to fit the longest.
        if (widths.size() < row.size()) widths.resize(row.size(), 0);
        for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], DisplayWidth(row[i]));
    }
    std::string out;
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t i = 0; i < row.size(); ++i) {
            line += row[i];
            // Pads by display width, not bytes, so accented names stay aligned: a cell of width 4
            // in a column of 6 gets 2 + 2 spaces.
            if (i + 1 < row.size()) line.append(widths[i] - DisplayWidth(row[i]) + 2, ' ');
        }
        // On a line of nothing but spaces the search returns npos, and npos + 1 wraps to 0, so the
        // whole line is erased.
        line.erase(line.find_last_not_of(' ') + 1);
        out += line + "\n";
    }
    return out;
}

}  // namespace

std::string QuickMatchText(const QuickMatchResult& r) {
    std::ostringstream out;
    out << r.team << " v " << r.opponent << ", chasing " << r.target << "\n\n";
    // The header is the first row, so the cells pushed below have to keep its column order; the
    // dismissal column has no title.
    std::vector<std::vector<std::string>> card{{"Batter", "", "R (B)", "4s", "6s", "SR", "FoW"}};
    for (const SimScorecardRow& row : r.scorecard)
        card.push_back(
            {row.name, row.outReason, row.runsBalls, row.fours, row.sixes, row.strikeRate, row.fallOfWicket});
    out << Columns(card);
    out << "\nTotal " << r.total << "/" << r.wickets << "  Overs " << r.overs << " " << r.targetOvers
        << "  Bowler " << r.bowler << "\n";
    out << (r.won ? "Won" : "Lost") << ": " << r.total << " chasing " << r.target << " in " << r.deliveries.size()
        << " deliveries\n";
    // A match without a code gets no line for it.
    if (!r.code.empty()) out << "Match code " << r.code << "\n";
    if (r.replayed > 0 || r.replayDifferences > 0)
        out << "Replay check: " << r.replayed << " deliveries replayed, " << r.replayDifferences << " frames differ"
            << (r.replayFault.empty() ? "" : " (first: " + r.replayFault + ")") << "\n";
    return out.str();
}
