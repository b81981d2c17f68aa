// The sound bank: a system that mixes gets every clip synthesised; the headless one gets the same
// clips without samples, so what a headless run records and how long each sound lasts match the
// window's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/headless_audio.h"
#include "engine/audio/mixer_audio.h"
#include "scenes/sound_bank.h"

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
