// Sound voices on real time, and the simulated ad service's readiness and call log.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ads/simulated_ads.h"
#include "engine/audio/headless_audio.h"
#include "engine/backends/headless/headless_app.h"
#include "platform/audio.h"
#include "test_support.h"

using namespace engine;

namespace {

// Steps headless apps by fixed frames and checks two services against the time that passes: which
// audio voices still play, and which simulated ads are ready or showing. Each fixture loads one
// small scene in SetUp; the tests then alternate direct calls with Step, and look at the state
// after each stretch of frames. What was played or asked for is read back from the records the
// services keep, so the order of calls in a test is part of what it expects.
AudioClipPtr Clip(const std::string& name, float length) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->length = length;
    return clip;
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The builder runs when the scene loads, and that is what sets crowd.
        app.RegisterScene("Ground", [this](Scene& s) {
            SceneObject* stadium = s.CreateObject("Stadium");
            crowd = s.CreateObject("Crowd", stadium)->AddComponent<AudioSource>(Clip("cheer", 0.5f), 0.8f);
        });
        app.LoadScene("Ground");
    }
    testing_support::TempDir dir;
    // A frame lasts 0.1 s, so the 0.5 s cheer spans five. The directory is declared first because
    // the app is built from its path; as members are destroyed in reverse order, it also outlives
    // the app.
    HeadlessApp app{testing_support::QuietConfig(dir.path(), 1), 0.1};
    AudioSource* crowd = nullptr;
};

TEST_F(AudioTest, VoicesLastTheirClipInRealTimeEvenWhenTimeStands) {
    // A voice timed by game time would never end at this scale, and the last check would fail.
    app.engine().time().SetTimeScale(0.0f);
    crowd->Play();
    crowd->PlayOneShot(Clip("bat", 0.2f), 0.5f);
    const RecentHistory<PlayRecord>& played = app.audio().played();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].clip, "cheer");
    EXPECT_EQ(played[0].source, "Stadium/Crowd");
    EXPECT_FALSE(played[0].oneShot);
    EXPECT_FLOAT_EQ(played[0].volume, 0.8f);
    EXPECT_EQ(played[1].clip, "bat");
    EXPECT_TRUE(played[1].oneShot);
    // The one-shot's own volume is multiplied by the source's: 0.5 * 0.8 = 0.4.
    EXPECT_FLOAT_EQ(played[1].volume, 0.4f);

    // Four frames are 0.4 s, inside the 0.5 s clip, and two more make 0.6 s. The exact end at five
    // frames is passed over, so rounding in the summed time cannot decide the result.
    app.Step(4);
    EXPECT_TRUE(crowd->isPlaying());
    app.Step(2);
    EXPECT_FALSE(crowd->isPlaying());
}

TEST_F(AudioTest, PlayRestartsTheMainVoiceAndLoopsRunUntilStopped) {
    crowd->Play();
    app.Step(3);
    // Playing again starts the clip over: it now ends 0.5 s after this point, not before.
    crowd->Play();
    // This reaches 0.7 s, past the 0.5 s where the first voice would have ended. The restarted one
    // ends at 0.8 s, and the next two frames reach 0.9 s.
    app.Step(4);
    EXPECT_TRUE(crowd->isPlaying());
    app.Step(2);
    EXPECT_FALSE(crowd->isPlaying());
    EXPECT_NEAR(app.audio().played()[1].realTime, 0.3, 1e-9);

    crowd->SetLoop(true);
    crowd->Play();
    // A hundred frames are 10 s, twenty times the clip's length.
    app.Step(100);
    EXPECT_TRUE(crowd->isPlaying());
    crowd->Stop();
    EXPECT_FALSE(crowd->isPlaying());
}

TEST_F(AudioTest, DestroyedSourceLeavesNoVoiceBehind) {
    crowd->SetLoop(true);
    crowd->Play();
    crowd->PlayOneShot(Clip("bat", 5.0f));
    AudioSource* umpire = app.scene().CreateObject("Umpire")->AddComponent<AudioSource>(Clip("out", 5.0f));
    umpire->Play();
    // The looping voice, its source's one-shot and the umpire's voice. A single 0.1 s frame cannot
    // run any of them out, so the drop to one below must come from the destruction.
    EXPECT_EQ(app.audio().voiceCount(), 3u);
    app.scene().Destroy(&crowd->object());
    app.Step();
    EXPECT_EQ(app.audio().voiceCount(), 1u);
    EXPECT_TRUE(umpire->isPlaying());
}

class AdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        app.RegisterScene("Empty", [](Scene&) {});
        app.LoadScene("Empty");
    }
    testing_support::TempDir dir;
    // Sums of 0.25 s are exact in binary, so the tests can name the very frame at which an ad
    // becomes ready: four frames make 1 s.
    HeadlessApp app{testing_support::QuietConfig(dir.path(), 1, 1.0f), 0.25};
    // Bound to the app's own service, so it has to be declared after app.
    SimulatedAds& ads = app.ads();
};

TEST_F(AdsTest, LoadedAdIsReadyAfterTheDelayAndShowConsumesIt) {
    ads.Initialize();
    ads.LoadInterstitial(AdNetwork::VideoNet, kDefaultPlacement);
    EXPECT_FALSE(ads.IsInterstitialReady(AdNetwork::VideoNet, kDefaultPlacement));
    app.Step(3);
    EXPECT_FALSE(ads.IsInterstitialReady(AdNetwork::VideoNet, kDefaultPlacement));
    app.Step(1);
    EXPECT_TRUE(ads.IsInterstitialReady(AdNetwork::VideoNet, kDefaultPlacement));
    // Interstitials and rewarded ads are loaded apart.
    EXPECT_FALSE(ads.IsRewardedReady(AdNetwork::VideoNet, kDefaultPlacement));

    ads.ShowInterstitial(AdNetwork::VideoNet, kDefaultPlacement);
    EXPECT_EQ(ads.overlay(), "Interstitial VideoNet");
    EXPECT_FALSE(ads.IsInterstitialReady(AdNetwork::VideoNet, kDefaultPlacement));
    // Eleven frames are 2.75 s; the twelfth makes 3 s, when the overlay goes without being
    // dismissed.
    app.Step(11);
    EXPECT_EQ(ads.overlay(), "Interstitial VideoNet");
    app.Step(1);
    EXPECT_EQ(ads.overlay(), "");

    // Showing what is not ready is logged and does nothing else.
    ads.ShowInterstitial(AdNetwork::VideoNet, kDefaultPlacement);
    ads.ShowRewarded(AdNetwork::AdMob, kStartupPlacement);
    EXPECT_EQ(ads.overlay(), "");
    ads.LoadRewarded(AdNetwork::AdMob, kStartupPlacement);
    ads.ShowBanner(AdNetwork::AudienceNetwork, BannerPosition::Bottom, BannerSize::Smart);
    EXPECT_TRUE(ads.bannerVisible());
    EXPECT_EQ(ads.bannerShown(), AdNetwork::AudienceNetwork);
    ads.HideBanner(AdNetwork::AudienceNetwork, kDefaultPlacement);
    EXPECT_FALSE(ads.bannerVisible());

    // Readiness checks are recorded like the other calls, so adding or moving one above changes
    // this list.
    const std::vector<std::string> expected{
        "Initialize",
        "LoadInterstitial VideoNet DefaultPlacement",
        "IsInterstitialReady VideoNet DefaultPlacement",
        "IsInterstitialReady VideoNet DefaultPlacement",
        "IsInterstitialReady VideoNet DefaultPlacement",
        "IsRewardedReady VideoNet DefaultPlacement",
        "ShowInterstitial VideoNet DefaultPlacement",
        "IsInterstitialReady VideoNet DefaultPlacement",
        "ShowInterstitial VideoNet DefaultPlacement",
        "ShowRewarded AdMob Startup",
        "LoadRewarded AdMob Startup",
        "ShowBanner AudienceNetwork Bottom Smart",
        "HideBanner AudienceNetwork DefaultPlacement",
    };
    EXPECT_EQ(ads.calls(), expected);
    EXPECT_EQ(ads.CountCalls("ShowInterstitial"), 2);
    std::vector<std::string> logged;
    // The engine's log must hold the same calls in the same order. Searching with rfind from
    // position 0 is a prefix test, and substr(5) cuts off the five characters of "ads: ".
    for (const LogEntry& e : app.engine().log().entries())
        if (e.level == LogLevel::Info && e.message.rfind("ads: ", 0) == 0)
            logged.push_back(e.message.substr(5));
    EXPECT_EQ(logged, expected);
    EXPECT_FALSE(app.engine().log().Contains("before Initialize"));
}

TEST_F(AdsTest, DefaultNetworkKeepsAnInterstitialCachedByItself) {
    EXPECT_FALSE(ads.IsInterstitialReady(AdNetwork::Default, kDefaultPlacement));
    ads.Initialize();
    app.Step(4);
    ASSERT_TRUE(ads.IsInterstitialReady(AdNetwork::Default, kDefaultPlacement));
    ads.ShowInterstitial(AdNetwork::Default, kDefaultPlacement);
    EXPECT_EQ(ads.overlay(), "Interstitial Default");
    EXPECT_FALSE(ads.IsInterstitialReady(AdNetwork::Default, kDefaultPlacement));
    // The show used up the cached ad and the test asks for no other; one more second brings the
    // next.
    app.Step(4);
    EXPECT_TRUE(ads.IsInterstitialReady(AdNetwork::Default, kDefaultPlacement));
    // Other networks load only when asked.
    EXPECT_FALSE(ads.IsInterstitialReady(AdNetwork::AdMob, kDefaultPlacement));
    // The count matches part of a call's text, so zero rules out LoadInterstitial and LoadRewarded
    // alike: the refill is not recorded as a call.
    EXPECT_EQ(ads.CountCalls("Load"), 0);
}

TEST_F(AdsTest, CallsBeforeInitializeWorkButWarn) {
    ads.LoadRewarded(AdNetwork::AdMob, kStartupPlacement);
    app.Step(4);
    EXPECT_TRUE(ads.IsRewardedReady(AdNetwork::AdMob, kStartupPlacement));
    bool warned = false;
    for (const LogEntry& e : app.engine().log().entries())
        warned |=
            e.level == LogLevel::Warning && e.message.find("LoadRewarded AdMob Startup") != std::string::npos;
    EXPECT_TRUE(warned);
    // Without initialising, the preferred network caches nothing.
    EXPECT_FALSE(ads.IsInterstitialReady(AdNetwork::Default, kDefaultPlacement));
}

}  // namespace
