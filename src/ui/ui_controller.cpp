/*
 * Restores the menu from the preference store, then keeps the two in step. Start applies the saved
 * settings and runs a first refill check, which Update repeats each time timeLeft_ runs out.
 * CheckTimeDifference and UseBall share the stored count and the lastBallUse stamp, and both read
 * the count back into ballCount_ before showing it. The Change methods apply a setting at once and
 * store it for the next Start.
 */
#include "ui/ui_controller.h"

#include <algorithm>
#include <string>

#include "platform/application.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/time.h"
#include "ui/long_pref.h"

using namespace engine;

namespace {
const char* const kBallCount = "BallCount";
const char* const kLastBallUse = "lastBallUse";
}  // namespace

// InvokeRepeating in Start finds the method by this string, so the two spellings must match.
UIController::UIController() { Declare("UpdateGoldText", &UIController::UpdateGoldText); }

std::int64_t UIController::Now() const { return context().clock->NowTicks(); }

void UIController::Start() {
    for (SceneObject* tile : levels)
        if (tile) ShowStars(*tile);

    // A first start shows a full stock before the refill check stores it.
    ballCount_ = prefs().GetInt(kBallCount, kFullStock);
    ShowBallCount();

    const float music = prefs().GetFloat("Music", 1.0f);
    if (musicPlayer) musicPlayer->SetVolume(music);
    // Set without notifying, so that showing the stored value does not set off the slider's change
    // handler.
    if (slider_Music) slider_Music->SetValueWithoutNotify(music);
    const float sound = prefs().GetFloat("Sound", 1.0f);
    audio().SetMasterVolume(sound);
    if (slider_Sound) slider_Sound->SetValueWithoutNotify(sound);

    int quality = prefs().GetInt("Quality", 0);
    if (quality != 1 && quality != 2) quality = 0;
    render().SetQualityLevel(quality);
    if (dropdownQuality) dropdownQuality->SetValueWithoutNotify(quality);

    CheckTimeDifference(long_pref::Get(prefs(), kLastBallUse), Now());
    InvokeRepeating("UpdateGoldText", 0.1f, 1.0f);
}

void UIController::ShowStars(SceneObject& tile) {
    const int stars = prefs().GetInt("Star_" + tile.name(), 0);
    log().Info("stars of " + tile.name() + ": " + std::to_string(stars));
    // Any other count leaves the stars as the scene set them. A count of 2 shows children 1 and 2
    // and hides child 3.
    if (stars < 1 || stars > 3) return;
    for (int i = 1; i <= 3; ++i)
        if (SceneObject* star = tile.Child(i)) star->SetActive(i <= stars);
}

void UIController::Update() {
    timeLeft_ -= time().deltaTime();
    if (timeLeft_ < 0.0f) {
        timeLeft_ = kRefillCheckPeriod;
        CheckTimeDifference(long_pref::Get(prefs(), kLastBallUse), Now());
    }
}

// With 5 balls and 3.7 minutes gone, whole is 3 and the stock becomes 8; with 9 balls it stops at
// 10. Under one minute, or with a clock set back, neither the count nor the stamp changes, so
// short waits add up over several checks.
void UIController::CheckTimeDifference(std::int64_t start, std::int64_t now) {
    const double minutes = static_cast<double>(now - start) / static_cast<double>(WallClock::kTicksPerMinute);
    if (minutes >= 1.0) {
        const int stock = prefs().GetInt(kBallCount, 0);
        int refilled = kFullStock;
        if (minutes < kFullStock) {
            // Whole minutes only: the rest of a minute is dropped, and counting starts again now.
            const int whole = static_cast<int>(minutes);
            refilled = stock + whole <= kFullStock ? stock + whole : kFullStock;
        }
        prefs().SetInt(kBallCount, refilled);
        long_pref::Set(prefs(), kLastBallUse, now);
    }
    ballCount_ = prefs().GetInt(kBallCount, 0);
    ShowBallCount();
}

// Repeats the sum of CheckTimeDifference for the moment timeLeft_ runs out, without storing
// anything. With 7 balls, a stamp two minutes old and 60 seconds left, three minutes will have
// passed and the answer is 3; with 8 balls it is 2.
int UIController::BallsAtNextCheck() const {
    if (ballCount_ >= kFullStock) return 0;
    const std::int64_t at = Now() + static_cast<std::int64_t>(static_cast<double>(timeLeft_) * WallClock::kTicksPerSecond);
    const double minutes =
        static_cast<double>(at - long_pref::Get(prefs(), kLastBallUse)) / static_cast<double>(WallClock::kTicksPerMinute);
    if (minutes < 1.0) return 0;
    // Long spans are settled before the cast below, because a double beyond the range of int
    // cannot be converted.
    if (minutes >= kFullStock) return kFullStock - ballCount_;
    return std::min(static_cast<int>(minutes), kFullStock - ballCount_);
}

void UIController::UseBall() {
    const int stock = prefs().GetInt(kBallCount, 0);
    // A stock of 2 drops to 1; a stock of 1 returns here with the stamp untouched.
    if (stock - 1 < 1) return;
    prefs().SetInt(kBallCount, stock - 1);
    ballCount_ = prefs().GetInt(kBallCount, 0);
    ShowBallCount();
    long_pref::Set(prefs(), kLastBallUse, Now());
}

void UIController::ShowBallCount() {
    if (text_BallCount) text_BallCount->SetText(std::to_string(ballCount_));
}

void UIController::UpdateGoldText() {
    if (goldText) goldText->SetText(std::to_string(prefs().GetInt("Money", 500)));
}

void UIController::ChangeQuality(Dropdown* dropdown) {
    const int level = dropdown->value();
    if (level < 0 || level > 2) return;
    render().SetQualityLevel(level);
    prefs().SetInt("Quality", level);
}

void UIController::ChangeMusic(Slider* slider) {
    if (musicPlayer) musicPlayer->SetVolume(slider->value());
    prefs().SetFloat("Music", slider->value());
}

void UIController::ChangeSound(Slider* slider) {
    audio().SetMasterVolume(slider->value());
    prefs().SetFloat("Sound", slider->value());
}

void UIController::OpenCloseSettingPanel(SceneObject* panel) {
    panel->SetActive(!panel->activeInHierarchy());
}

void UIController::ExitApp() { context().app->Quit(); }
