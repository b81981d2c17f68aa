#include "ui/menu_manager.h"

#include "core/static_manager.h"
#include "modes/save_system.h"
#include "platform/ui.h"

using namespace engine;

void MenuManager::Awake() { progress_.emplace(files()); }

void MenuManager::Update() {
    // Nothing in the menus is timed play, so any frame is a quiet moment; the disk work is the
    // background writer's.
    if (StaticManager::goldenIndexes && StaticManager::goldenIndexes->HasUnsavedWins()) progress_->AtQuietMoment(log());
}

void MenuManager::OnDestroy() {
    if (progress_) progress_->Finish(log());
}

void MenuManager::Start() {
    SaveSystem::LoadChallengeIndex(files(), log());
    const int completed = StaticManager::goldenIndexes ? StaticManager::goldenIndexes->Count() : 0;
    const int buttons = static_cast<int>(challengeButtons.size());
    // Duplicates count: winning a challenge again still opens one more.
    for (int i = 0; i < completed + kOpenAtStart && i < buttons; ++i) {
        // With 2 wins stored, i runs from 0 to 19, unless there are fewer buttons.
        SceneObject* b = challengeButtons[static_cast<std::size_t>(i)];
        if (StaticManager::goldenIndexes && StaticManager::goldenIndexes->Contains(i))
            if (Image* image = b->GetComponent<Image>()) image->SetSprite(goldenStar);
        if (Button* button = b->GetComponent<Button>()) button->SetInteractable(true);
    }
}

void MenuManager::LoadGame(const std::string& teamName) {
    // Set before the scene loads, as GameUIManager reads the team name from here.
    StaticManager::selectedTeam = teamName;
    scenes().LoadScene("Game");
}

void MenuManager::LoadChallenge(int index) {
    StaticManager::selectedChallengeIndex = index;
    scenes().LoadScene("Challenges");
}
