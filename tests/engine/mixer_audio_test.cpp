// The sound device's mixer: what the player hears from the sources and the volume settings.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/mixer_audio.h"
#include "engine/backends/headless/headless_app.h"
#include "platform/audio.h"
#include "test_support.h"

using namespace engine;

namespace {

AudioClipPtr Constant(const std::string& name, float value, int samples, int rate) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->sampleRate = rate;
    clip->length = static_cast<float>(samples) / static_cast<float>(rate);
    clip->samples.assign(static_cast<size_t>(samples), value);
    return clip;
}

class MixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sources live in a scene; the mixer stands where a device's mixer would.
        app.RegisterScene("Room", [](Scene&) {});
        app.LoadScene("Room");
    }
    AudioSource* Source(const std::string& name, AudioClipPtr clip, float volume, bool loop = false) {
        SceneObject* o = app.scene().CreateObject(name);
        return o->AddComponent<AudioSource>(std::move(clip), volume, loop);
    }
    std::vector<float> Mix(int frames) {
        std::vector<float> out(static_cast<size_t>(frames));
        mixer.Mix(out.data(), frames);
        return out;
    }
    // Starts a source on the mixer as AudioSource::Play would.
    void Play(AudioSource& s) { mixer.Start(s, s.clip(), s.volume(), false); }

    testing_support::TempDir dir;
    HeadlessApp app{testing_support::QuietConfig(dir.path(), 1)};
    MixerAudio mixer{1000};
};

TEST_F(MixerTest, SourceVolumeAndMasterVolumeScaleWhatIsHeardAtOnce) {
    AudioSource* music = Source("Music", Constant("Tune", 0.5f, 1000, 1000), 0.8f, true);
    Play(*music);
    mixer.SetMasterVolume(0.5f);
    EXPECT_NEAR(Mix(10)[5], 0.5f * 0.8f * 0.5f, 1e-5f);
    // The music slider moves the source's volume; the next samples follow it.
    music->SetVolume(0.25f);
    EXPECT_NEAR(Mix(10)[0], 0.5f * 0.25f * 0.5f, 1e-5f);
    mixer.SetMasterVolume(0.0f);
    EXPECT_EQ(Mix(10)[0], 0.0f);
    mixer.SetMasterVolume(3.0f);
    EXPECT_EQ(mixer.masterVolume(), 1.0f);
}

TEST_F(MixerTest, OneShotsStackOverTheMainVoiceAndKeepTheirStartingVolume) {
    AudioSource* crowd = Source("Crowd", Constant("Murmur", 0.2f, 1000, 1000), 1.0f, true);
    Play(*crowd);
    mixer.Start(*crowd, Constant("Cheer", 0.3f, 20, 1000), 0.5f, true);
    EXPECT_NEAR(Mix(1)[0], 0.2f + 0.15f, 1e-5f);
    crowd->SetVolume(0.5f);
    std::vector<float> out = Mix(30);
    EXPECT_NEAR(out[0], 0.1f + 0.15f, 1e-5f);
    // The cheer has run out after its 20 samples; the murmur goes on.
    EXPECT_NEAR(out[25], 0.1f, 1e-5f);
    EXPECT_TRUE(mixer.IsPlaying(*crowd));
}

TEST_F(MixerTest, ClipsEndLoopRestartAndResampleToTheDeviceRate) {
    // A clip at half the device rate lasts twice as many device samples, interpolated between.
    auto ramp = std::make_shared<AudioClip>();
    ramp->name = "Ramp";
    ramp->sampleRate = 500;
    ramp->samples = {0.0f, 0.4f, 0.8f};
    ramp->length = 3.0f / 500.0f;
    AudioSource* click = Source("Click", ramp, 1.0f);
    Play(*click);
    std::vector<float> out = Mix(8);
    EXPECT_NEAR(out[1], 0.2f, 1e-5f);
    EXPECT_NEAR(out[4], 0.8f, 1e-5f);
    EXPECT_EQ(out[7], 0.0f);
    EXPECT_FALSE(mixer.IsPlaying(*click));

    // Playing again restarts the main voice rather than layering a second one.
    AudioSource* hit = Source("Hit", Constant("Bat", 0.3f, 100, 1000), 1.0f);
    Play(*hit);
    Mix(50);
    Play(*hit);
    EXPECT_EQ(mixer.voiceCount(), 1u);
    EXPECT_NEAR(Mix(1)[0], 0.3f, 1e-5f);
    // Loud voices together saturate instead of wrapping around.
    AudioSource* loud = Source("Loud", Constant("Boom", 0.9f, 100, 1000), 1.0f);
    Play(*loud);
    EXPECT_EQ(Mix(1)[0], 1.0f);
    // A stopped source is silent at once.
    mixer.Stop(*hit);
    mixer.Stop(*loud);
    EXPECT_EQ(Mix(1)[0], 0.0f);
}

TEST_F(MixerTest, WithoutADeviceVoicesStillRunOutOnRealTime) {
    AudioSource* groan = Source("Groan", Constant("Ooh", 0.5f, 500, 1000), 1.0f);
    Play(*groan);
    mixer.Advance(0.3);
    EXPECT_TRUE(mixer.IsPlaying(*groan));
    mixer.Advance(0.3);
    EXPECT_FALSE(mixer.IsPlaying(*groan));
    EXPECT_EQ(mixer.played().size(), 1u);
}

}  // namespace
