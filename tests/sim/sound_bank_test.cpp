// The sound bank: a system that mixes gets every clip synthesised; the headless one gets the same
// clips without samples, so what a headless run records and how long each sound lasts match the
// window's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/ball.h"
#include "core/game_manager.h"
#include "core/static_manager.h"
#include "engine/audio/headless_audio.h"
#include "engine/audio/mixer_audio.h"
#include "platform/time.h"
#include "scenes/sound_bank.h"
#include "sim/quick_match_sim.h"

using namespace engine;

TEST(SoundBank, HeadlessClipsMatchTheSynthesisedOnesWithoutSamples) {
    const MixerAudio mixer;
    const HeadlessAudio headless;
    const scenes::SoundBank& voiced = scenes::Sounds(mixer);
    const scenes::SoundBank& silent = scenes::Sounds(headless);
    const struct {
        const char* name;
        AudioClipPtr scenes::SoundBank::*slot;
    } clips[] = {
        {"Bounce", &scenes::SoundBank::bounce},       {"BatHit", &scenes::SoundBank::batHit},
        {"StumpsDown", &scenes::SoundBank::stumpsDown}, {"Cheer", &scenes::SoundBank::cheer},
        {"Groan", &scenes::SoundBank::groan},         {"CrowdLoop", &scenes::SoundBank::crowdLoop},
        {"Click", &scenes::SoundBank::click},         {"MenuTheme", &scenes::SoundBank::menuTheme},
        {"RoarFour", &scenes::SoundBank::roarFour},   {"RoarSix", &scenes::SoundBank::roarSix},
    };
    for (const auto& c : clips) {
        SCOPED_TRACE(c.name);
        const AudioClipPtr& heard = voiced.*c.slot;
        const AudioClipPtr& quiet = silent.*c.slot;
        ASSERT_TRUE(heard && quiet);
        EXPECT_EQ(heard->name, c.name);
        EXPECT_EQ(quiet->name, heard->name);
        EXPECT_EQ(quiet->length, heard->length);
        EXPECT_EQ(quiet->sampleRate, heard->sampleRate);
        EXPECT_TRUE(quiet->samples.empty());
        // The whole length is synthesised, audible and within range.
        EXPECT_EQ(heard->samples.size(), static_cast<size_t>(heard->length * heard->sampleRate));
        float peak = 0.0f;
        for (float s : heard->samples) peak = std::max(peak, std::fabs(s));
        EXPECT_GT(peak, 0.02f);
        EXPECT_LE(peak, 1.0f);
    }
}

float Rms(const AudioClip& clip) {
    double sum = 0.0;
    for (float s : clip.samples) sum += static_cast<double>(s) * s;
    return clip.samples.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / clip.samples.size()));
}

// A six brings a louder and longer roar than a four; each boundary starts its own once, as the
// ball leaves the bat, and a run none.
TEST(SoundBank, TheCrowdRoarsLouderAndLongerForASixThanForAFour) {
    const MixerAudio mixer;
    const scenes::SoundBank& bank = scenes::Sounds(mixer);
    EXPECT_GT(bank.roarSix->length, bank.roarFour->length + 1.0f);
    EXPECT_GT(Rms(*bank.roarSix), 1.3f * Rms(*bank.roarFour));
    EXPECT_GT(Rms(*bank.roarFour), Rms(*bank.cheer));

    const struct {
        const char* bot;
        int fours, sixes;
    } cases[] = {{"aim:6", 0, 1}, {"aim:4", 1, 0}, {"aim:1", 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bot);
        QuickMatchOptions options;
        options.bot = c.bot;
        options.drawn = true;
        int fours = -1, sixes = -1;
        bool pressed = false;
        options.afterFrame = [&] {
            const Ball* ball = StaticManager::gameManager->ball;
            pressed = pressed || ball->isHit;
            // Counted once the first delivery's result is in and the clock has stopped.
            if (!pressed || fours >= 0 || StaticManager::isPaused == kRunning) return;
            fours = sixes = 0;
            for (const PlayRecord& r : ball->object().context().audio->played()) {
                fours += r.clip == "RoarFour";
                sixes += r.clip == "RoarSix";
            }
        };
        std::string error;
        ASSERT_TRUE(RunQuickMatch(options, error)) << error;
        EXPECT_EQ(fours, c.fours);
        EXPECT_EQ(sixes, c.sixes);
    }
}
