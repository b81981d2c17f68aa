/*
 * Freezes play by setting the time scale to zero, with a pause state beside it that tells a wait
 * between deliveries from the end of the match. Both functions need StaticManager's UI manager to
 * be set.
 */
#include "modes/match_stops.h"

#include "core/static_manager.h"
#include "ui/game_ui_manager.h"

namespace match_stops {

void WaitForTap(engine::Time& time) {
    StaticManager::isPaused = kWaitingForTap;
    StaticManager::gameUIManager->table->SetActive(true);
    time.SetTimeScale(0.0f);
}

void EndMatch(engine::Time& time, engine::Log& log, const std::string& caption) {
    GameUIManager* ui = StaticManager::gameUIManager;
    ui->topLeftUI->SetActive(false);
    ui->topRightUI->SetActive(false);
    ui->table->SetActive(false);
    ui->gameOverMenu->SetActive(true);
    // Activates just the wanted caption; the menu's other children stay as they are.
    if (engine::SceneObject* shown = ui->gameOverMenu->Find(caption))
        shown->SetActive(true);
    else
        log.Error("HUD caption \"" + ui->gameOverMenu->name() + "/" + caption +
                  "\" is missing; the match ends without it");
    StaticManager::isPaused = kMatchOver;
    time.SetTimeScale(0.0f);
}

}  // namespace match_stops
