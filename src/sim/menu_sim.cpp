/*
 * Runs the menu scene for a while and reports what it shows and stores. RunMenu optionally sets
 * the clock, presses the ball-spending control the requested number of times, lets game time pass,
 * and then reads the values from the menu's behaviours, the engine and the preferences. MenuJson
 * and MenuText format that snapshot without the app.
 */
#include "sim/menu_sim.h"

#include <nlohmann/json.hpp>
#include <sstream>

#include "core/static_manager.h"
#include "engine/audio/audio_output.h"
#include "engine/backends/headless/headless_app.h"
#include "engine/prefs/prefs_store.h"
#include "engine/runtime/runtime.h"
#include "platform/audio.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "scenes/menu_scene.h"
#include "scenes/scenes.h"
#include "sim/sim_app.h"
#include "ui/long_pref.h"
#include "ui/menu_manager.h"
#include "ui/ui_controller.h"

using namespace engine;

std::optional<MenuResult> RunMenu(const MenuOptions& options, std::string& error) {
    HeadlessApp app(SimConfig(options.dataDir, options.echoLog));
    // Set before the scene loads, so the menu starts with the requested time already in place.
    if (options.now) app.engine().clock().Set(*options.now);
    PrepareGame(app);
    app.LoadScene(scenes::kMenuScene);
    scenes::MenuBehaviours menu = scenes::FindMenuBehaviours(app.scene());
    if (!menu.ui || !menu.menu) {
        error = "the scene \"Menu\" has no UIController or MenuManager";
        return std::nullopt;
    }
    // One press a frame, through the same control a player taps.
    for (int i = 0; i < options.useBall; ++i) {
        // A press that finds no control ends the run with an error, so a result always stands for
        // the full number of presses.
        if (!app.Click(scenes::kUseBallButtonPath)) {
            error = "the ball-spending control is not on screen";
            return std::nullopt;
        }
        app.Step();
    }
    app.StepSeconds(options.seconds);

    MenuResult r;
    r.ballCount = menu.ui->ballCount();
    // Gold is parsed back from the label's text, so this is the number on display.
    r.gold = ShownNumber(menu.ui->goldText->text());
    r.music = menu.ui->musicPlayer->volume();
    r.sound = app.engine().audio().masterVolume();
    r.quality = app.engine().render().qualityLevel();
    r.lastBallUse = long_pref::Get(app.engine().prefs(), "lastBallUse");
    // A button's position in the list is the number reported. The two tests are independent, so
    // one challenge can appear in both lists, in one or in neither.
    for (std::size_t i = 0; i < menu.menu->challengeButtons.size(); ++i) {
        SceneObject* b = menu.menu->challengeButtons[i];
        if (b->GetComponent<Button>()->interactable()) r.openChallenges.push_back(static_cast<int>(i));
        if (b->GetComponent<Image>()->sprite() == menu.menu->goldenStar)
            r.starredChallenges.push_back(static_cast<int>(i));
    }
    // Done after the values are read, so the snapshot shows the menu before this final store.
    r.saved = StoreEverything(app);
    return r;
}

std::string MenuJson(const MenuResult& r) {
    nlohmann::ordered_json j;
    j["ballCount"] = r.ballCount;
    j["gold"] = r.gold;
    j["music"] = r.music;
    j["sound"] = r.sound;
    j["quality"] = r.quality;
    j["lastBallUse"] = r.lastBallUse;
    j["openChallenges"] = r.openChallenges;
    j["starredChallenges"] = r.starredChallenges;
    j["saved"] = r.saved;
    return j.dump();
}

std::string MenuText(const MenuResult& r) {
    std::ostringstream out;
    // Puts a space before every item but the first: 0, 1, 2 print as "0 1 2", and an empty list
    // prints nothing.
    auto list = [&](const std::vector<int>& v) {
        for (std::size_t i = 0; i < v.size(); ++i) out << (i ? " " : "") << v[i];
    };
    out << "Balls " << r.ballCount << ", gold " << r.gold << "\n";
    out << "Music " << r.music << ", sound " << r.sound << ", quality " << r.quality << "\n";
    out << "Last ball use (ticks) " << r.lastBallUse << "\n";
    out << "Open challenges: ";
    list(r.openChallenges);
    out << "\nStarred challenges: ";
    list(r.starredChallenges);
    out << "\n";
    return out.str();
}
