/*
 * Opens one challenge from the menu scene, lets a bot play it through PlayMatch, and copies the
 * outcome out of the live managers into a plain ChallengeResult. The managers are reached through
 * StaticManager after the scene change, and the copying happens while the HeadlessApp still
 * exists. ChallengeJson and ChallengeText work from that result alone, so they need no running
 * game.
 */
#include "sim/challenge_sim.h"

#include <sstream>

#include "core/game_manager.h"
#include "core/static_manager.h"
#include "engine/backends/headless/headless_app.h"
#include "engine/runtime/runtime.h"
#include "modes/challenge_db.h"
#include "modes/challenge_manager.h"
#include "modes/save_system.h"
#include "scenes/menu_scene.h"
#include "scenes/scenes.h"
#include "sim/delivery_json.h"
#include "sim/match_driver.h"
#include "sim/sim_app.h"
#include "ui/menu_manager.h"

using namespace engine;

std::optional<ChallengeResult> RunChallenge(const ChallengeOptions& options, std::string& error) {
    // The index and the bot style are both checked before the app is built, so a bad option fails
    // without touching the data directory.
    if (!ChallengeDb::IsIndex(options.index)) {
        error = "--index " + std::to_string(options.index) + " is not a challenge (0 to " +
                std::to_string(ChallengeDb::kCount - 1) + ")";
        return std::nullopt;
    }
    std::optional<Bot> bot = Bot::Parse(options.bot, ChoiceSeed(options.seed), error);
    if (!bot) return std::nullopt;

    HeadlessApp app(SimConfig(options.dataDir, options.echoLog, options.seed), 1.0 / options.frameRate);
    PrepareGame(app);

    // The way a player comes to it: the menu loads the progress, the challenge's binding loads
    // the scene (whether or not its button is open yet).
    app.LoadScene(scenes::kMenuScene);
    MenuManager* menu = scenes::FindMenuBehaviours(app.scene()).menu;
    if (!menu) {
        error = "the scene \"Menu\" has no MenuManager";
        return std::nullopt;
    }
    menu->LoadChallenge(options.index);
    // The managers are looked up after this frame, once the scene change asked for by
    // LoadChallenge has been carried out.
    app.Step();

    GameManager* game = StaticManager::gameManager;
    ChallengeManager* challenge = StaticManager::challengeManager;
    // The scene's name is checked besides the pointers, so managers registered by another scene do
    // not pass for the challenge's.
    if (!game || !challenge || app.context().scenes->ActiveSceneName() != scenes::kChallengesScene) {
        error = "the scene \"Challenges\" did not register its managers";
        return std::nullopt;
    }
    // Without the option the scene keeps its own value.
    if (options.fastScale) game->timeScaleOfFastBall = *options.fastScale;

    MatchPlay play;
    if (!PlayMatch(app, *game, *bot, nullptr, play, error)) return std::nullopt;

    ChallengeResult result;
    result.index = StaticManager::selectedChallengeIndex;
    result.text = challenge->currentChallenge.targetStr;
    result.won = challenge->CheckTarget() == ChallengeManager::kWon;
    result.balls = challenge->balls;
    result.totalRun = challenge->totalRun;
    result.outs = challenge->outPlayerNum;
    // No list of completed challenges leaves the result's list empty.
    if (StaticManager::goldenIndexes) result.goldenIndexes = StaticManager::goldenIndexes->items();
    result.progressFile = SaveSystem::Path(app.engine().files());
    result.deliveries = std::move(play.deliveries);
    result.frames = play.frames;
    // A failed write shows up in `saved`; the played result is still returned.
    result.saved = StoreEverything(app);
    return result;
}

std::string ChallengeJson(const ChallengeResult& r) {
    nlohmann::ordered_json j;
    j["mode"] = "challenge";
    j["index"] = r.index;
    j["text"] = r.text;
    j["result"] = r.won ? "won" : "lost";
    j["balls"] = r.balls;
    j["totalRun"] = r.totalRun;
    j["outs"] = r.outs;
    j["goldenIndexes"] = r.goldenIndexes;
    j["progressFile"] = r.progressFile;
    j["deliveries"] = DeliveriesJson(r.deliveries);
    j["saved"] = r.saved;
    return j.dump();
}

// Runs of 4, 0 and 6 print as "Balls: 4 0 6".
std::string ChallengeText(const ChallengeResult& r) {
    std::ostringstream out;
    out << "Challenge " << r.index << ": " << r.text << "\n";
    out << "Balls:";
    for (int b : r.balls) out << " " << b;
    out << "\nRuns " << r.totalRun << ", outs " << r.outs << "\n";
    out << (r.won ? "Won" : "Lost") << "; completed challenges:";
    for (int i : r.goldenIndexes) out << " " << i;
    out << "\nProgress file: " << r.progressFile << "\n";
    return out.str();
}
