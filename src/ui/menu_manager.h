#pragma once
// Leads from the menus into a match: a team's button starts a quick match, a challenge's button
// starts that challenge. On the challenge screen it opens the buttons the player has earned and
// stars the completed ones, from the stored progress.
#include <optional>
#include <string>
#include <vector>

#include "modes/save_system.h"
#include "platform/scene.h"

class MenuManager : public engine::Behaviour {
public:
    // Challenges open from the start; each completion opens one more.
    static constexpr int kOpenAtStart = 18;

    void Awake() override;
    void Start() override;
    // Saves a win that a challenge could not store, once the disk takes it again.
    void Update() override;
    void OnDestroy() override;

    void LoadGame(const std::string& teamName);
    void LoadChallenge(int index);

    // The sprite that marks a completed challenge.
    std::string goldenStar;
    // Element i stands for catalogue entry i; each carries a Button and an Image.
    std::vector<engine::SceneObject*> challengeButtons;

private:
    std::optional<ProgressKeeper> progress_;
};
