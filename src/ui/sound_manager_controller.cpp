/*
 * Maps cue names to methods that play one audio source or set the time scale, and picks the
 * opening ambience from the active scene's name.
 */
#include "ui/sound_manager_controller.h"

#include "platform/time.h"

using namespace engine;

SoundManagerController::SoundManagerController() {
    // The string is what callers by name use, so renaming a method must leave it unchanged.
    Declare("MenuSound", &SoundManagerController::MenuSound);
    Declare("CrowdWaiting", &SoundManagerController::CrowdWaiting);
    Declare("SoundOHit", &SoundManagerController::SoundOHit);
    Declare("Cheering", &SoundManagerController::Cheering);
    Declare("ClickSound", &SoundManagerController::ClickSound);
    Declare("DroppingWicketSound", &SoundManagerController::DroppingWicketSound);
    Declare("PauseTime", &SoundManagerController::PauseTime);
    Declare("ResumeTime", &SoundManagerController::ResumeTime);
}

void SoundManagerController::Start() {
    if (scenes().ActiveSceneName() == "MainMenu")
        MenuSound();
    else
        CrowdWaiting();
}

// The source pointers start null, so the scene must assign one before its cue runs.
void SoundManagerController::MenuSound() { menuSound->Play(); }
void SoundManagerController::CrowdWaiting() { crowdWaiting->Play(); }
void SoundManagerController::SoundOHit() { hit->Play(); }
void SoundManagerController::Cheering() { crowdCheering->Play(); }
void SoundManagerController::ClickSound() { click->Play(); }
void SoundManagerController::DroppingWicketSound() { droppingWicket->Play(); }
// Only the time scale changes here; StaticManager::isPaused keeps its value, unlike in
// GameUIManager::PauseGame.
void SoundManagerController::PauseTime() { time().SetTimeScale(0.0f); }
void SoundManagerController::ResumeTime() { time().SetTimeScale(1.0f); }
