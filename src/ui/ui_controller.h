#pragma once
// The main menu: the ball stock that refills with wall-clock time, the gold balance, the level
// tiles' stars and the settings (graphics quality, music and overall volume). Everything it
// remembers lives in the preference store.
#include <cstdint>
#include <vector>

#include "platform/audio.h"
#include "platform/scene.h"
#include "platform/ui.h"

class UIController : public engine::Behaviour {
public:
    static constexpr int kFullStock = 10;
    static constexpr float kRefillCheckPeriod = 300.0f;

    UIController();
    void Start() override;
    // The refill timer.
    void Update() override;

    // Refills one ball per whole minute from `start` to `now` (ticks), up to the full stock.
    void CheckTimeDifference(std::int64_t start, std::int64_t now);
    // Spends a ball; the last one is never spent.
    void UseBall();
    void UpdateGoldText();
    void ChangeQuality(engine::Dropdown* dropdown);
    void ChangeMusic(engine::Slider* slider);
    void ChangeSound(engine::Slider* slider);
    // Hides the panel if it is shown, shows it otherwise.
    void OpenCloseSettingPanel(engine::SceneObject* panel);
    void ExitApp();

    engine::Text* text_BallCount = nullptr;
    engine::AudioSource* musicPlayer = nullptr;
    engine::Dropdown* dropdownQuality = nullptr;
    engine::Slider* slider_Music = nullptr;
    engine::Slider* slider_Sound = nullptr;
    // Children 1, 2 and 3 of each tile are its stars.
    std::vector<engine::SceneObject*> levels;
    engine::Text* goldText = nullptr;

    int ballCount() const { return ballCount_; }
    // Seconds of menu time until the next refill check, the only moment the stock grows, and how
    // many balls that check will bring (0 with a full stock, or a clock set back).
    float secondsToNextCheck() const { return timeLeft_; }
    int BallsAtNextCheck() const;

private:
    void ShowStars(engine::SceneObject& tile);
    void ShowBallCount();
    std::int64_t Now() const;

    int ballCount_ = 0;
    float timeLeft_ = kRefillCheckPeriod;
};
