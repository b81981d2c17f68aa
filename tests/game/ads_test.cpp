// The ad rotation over the three networks and the banner schedule, against the simulated
// mediation service.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/ads_manager.h"
#include "ads/ads_script.h"
#include "engine/ads/simulated_ads.h"
#include "engine/backends/headless/headless_app.h"
#include "platform/prefs.h"
#include "platform/time.h"
#include "test_support.h"

using namespace engine;

namespace {

using Lines = std::vector<std::string>;

// A scene holding nothing but the ads, as the match and menu scenes carry them.
struct AdsRig {
    // The builder lambda runs on every LoadScene, so script and manager point at the components of
    // the latest load. They are null until a test loads the scene, and a pointer copied before a
    // second load must not be used after it.
    explicit AdsRig(float adReadyDelay = 1.0f) : app(Config(dir, adReadyDelay)) {
        app.RegisterScene("Ads", [this](Scene& scene) {
            SceneObject* object = scene.CreateObject("Ads");
            script = object->AddComponent<ADSScript>();
            manager = object->AddComponent<::AdsManager>();
            // ShowAds on the manager reaches the interstitial rotation through this link, so it
            // has to be set before the scene runs.
            manager->ADSScript = script;
        });
    }
    // Static because the constructor calls it while app is still being built. It may use only its
    // arguments and no member of the rig declared after dir.
    static EngineConfig Config(const testing_support::TempDir& dir, float adReadyDelay) {
        EngineConfig config{dir.path(), 1, false};
        config.adReadyDelay = adReadyDelay;
        return config;
    }
    SimulatedAds& ads() { return app.ads(); }
    Prefs& prefs() { return *app.engine().context().prefs; }
    // Calls made from now on.
    void Mark() { mark = ads().calls().total(); }
    // Returns the calls logged after the last Mark. With no Mark yet, mark is 0 and start-up calls
    // are included.
    Lines Since() { return ads().calls().Since(mark); }
    // Scans the call history from its start and ignores mark, so it also sees banners the schedule
    // showed by itself. The rfind at position 0 is a starts-with test, which keeps HideBanner
    // lines out.
    Lines Banners() {
        Lines out;
        for (const std::string& line : ads().calls())
            if (line.rfind("ShowBanner ", 0) == 0) out.push_back(line);
        return out;
    }

    // Must stay declared above app: members are built in declaration order, and app's
    // configuration reads dir.path(). It is also destroyed after app, so the directory outlasts
    // the engine using it.
    testing_support::TempDir dir;
    HeadlessApp app;
    ADSScript* script = nullptr;
    ::AdsManager* manager = nullptr;
    std::size_t mark = 0;
};

// Two loads of the same scene separate what happens once per app (Initialize) from what happens
// once per load (the six preloads).
TEST(AdsRotationTest, StartUpInitialisesOnceAndPreloadsEveryNetwork) {
    AdsRig rig;
    rig.app.LoadScene("Ads");
    rig.app.LoadScene("Ads");
    EXPECT_EQ(rig.ads().CountCalls("Initialize"), 1);
    // The order matters as well as the content: the three interstitials come first, then the three
    // rewarded ads, each in the order VideoNet, AudienceNetwork, AdMob.
    const Lines preload{
        "LoadInterstitial VideoNet Startup",    "LoadInterstitial AudienceNetwork Startup",
        "LoadInterstitial AdMob Startup",       "LoadRewarded VideoNet Startup",
        "LoadRewarded AudienceNetwork Startup", "LoadRewarded AdMob Startup",
    };
    const RecentHistory<std::string>& calls = rig.ads().calls();
    // One Initialize plus two rounds of six preloads makes 13 calls. This is an ASSERT because the
    // iterator arithmetic below would run past the end of a shorter history.
    ASSERT_EQ(calls.size(), 1 + 2 * preload.size());
    EXPECT_EQ(Lines(calls.begin() + 1, calls.begin() + 7), preload);
    EXPECT_EQ(Lines(calls.begin() + 7, calls.end()), preload);
}

// Each case makes one request from a known stored position, then checks both the exact calls to
// the service and the position written back for the next request.
TEST(AdsRotationTest, EachRequestFollowsItsRowOfTheRotation) {
    // The values index keys[] below, so the two must keep the same order.
    enum Kind { Banner, Interstitial, Rewarded };
    struct Case {
        Kind kind;
        std::optional<int> stored;  // none: fresh install
        bool ready;
        // The position found in the preferences after the request. For a stored value outside 0 to
        // 2 it equals the stored one, since such a request calls nothing and writes nothing new.
        int written;
        Lines calls;
    };
    // Positions 0, 1 and 2 stand for VideoNet, AudienceNetwork and AdMob, and a fresh install acts
    // as 0. Banners step 0 to 1, 1 to 0 and 2 to 1. Interstitial and rewarded requests step 0 to
    // 1, stay at 1, and go from 2 to 0. An ad that is not ready drops only the Show call: the
    // position is still written, and at position 0 the next network is still loaded.
    const std::vector<Case> cases{
        {Banner,
         std::nullopt,
         true,
         1,
         {"HideBanner AudienceNetwork DefaultPlacement", "ShowBanner VideoNet Bottom Smart"}},
        {Banner,
         1,
         true,
         0,
         {"HideBanner VideoNet DefaultPlacement", "ShowBanner AudienceNetwork Bottom Smart"}},
        {Banner,
         2,
         true,
         1,
         {"HideBanner VideoNet DefaultPlacement", "HideBanner AudienceNetwork DefaultPlacement",
          "ShowBanner AdMob Bottom Smart"}},
        {Banner, 7, true, 7, {}},
        {Interstitial,
         std::nullopt,
         true,
         1,
         {"IsInterstitialReady VideoNet DefaultPlacement", "ShowInterstitial VideoNet DefaultPlacement",
          "LoadInterstitial AudienceNetwork Startup"}},
        {Interstitial,
         1,
         true,
         1,
         {"IsInterstitialReady AudienceNetwork DefaultPlacement",
          "ShowInterstitial AudienceNetwork DefaultPlacement", "LoadInterstitial VideoNet Startup"}},
        {Interstitial,
         2,
         true,
         0,
         {"IsInterstitialReady AdMob DefaultPlacement", "ShowInterstitial AdMob DefaultPlacement"}},
        {Interstitial,
         0,
         false,
         1,
         {"IsInterstitialReady VideoNet DefaultPlacement", "LoadInterstitial AudienceNetwork Startup"}},
        {Interstitial, 2, false, 0, {"IsInterstitialReady AdMob DefaultPlacement"}},
        {Interstitial, -1, true, -1, {}},
        {Rewarded,
         std::nullopt,
         true,
         1,
         {"IsRewardedReady VideoNet DefaultPlacement", "ShowRewarded VideoNet DefaultPlacement",
          "LoadRewarded AudienceNetwork Startup"}},
        {Rewarded,
         1,
         true,
         1,
         {"IsRewardedReady AudienceNetwork DefaultPlacement", "ShowRewarded AudienceNetwork DefaultPlacement",
          "LoadRewarded VideoNet Startup"}},
        {Rewarded,
         2,
         true,
         0,
         {"IsRewardedReady AdMob DefaultPlacement", "ShowRewarded AdMob DefaultPlacement"}},
        {Rewarded, 2, false, 0, {"IsRewardedReady AdMob DefaultPlacement"}},
        {Rewarded, 3, true, 3, {}},
    };
    const char* keys[] = {"adsBannerOrder", "adsInterstitialOrder", "adsRewardedOrder"};
    // A new rig per case gives each one its own directory and preferences, so no position leaks
    // from one case to the next.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE("case " + std::to_string(i));
        // Not ready: the preloads take far longer than the test waits.
        AdsRig rig(c.ready ? 1.0f : 1.0e6f);
        // Stored before the scene loads, so the components find it in place from their first
        // frame.
        if (c.stored) rig.prefs().SetInt(keys[c.kind], *c.stored);
        rig.app.LoadScene("Ads");
        // Long enough for preloads with a delay of 1.0 to become ready, yet short of the five
        // seconds after which the scene shows a banner by itself and would add calls.
        rig.app.StepSeconds(1.5);
        rig.Mark();
        if (c.kind == Banner) rig.script->ShowBanner();
        if (c.kind == Interstitial) rig.script->ShowInterstitial();
        if (c.kind == Rewarded) rig.script->ShowRewarded();
        EXPECT_EQ(rig.Since(), c.calls);
        // The default of -100 matches no expected value, so a position that was never written
        // fails the check instead of passing as 0.
        EXPECT_EQ(rig.prefs().GetInt(keys[c.kind], -100), c.written);
    }
}

// Repeats requests on one rig, so each starts from the position the previous one wrote. From a
// fresh install neither sequence reaches AdMob: banners alternate between 0 and 1, and
// interstitials settle on 1.
TEST(AdsRotationTest, FreshInstallRotation) {
    AdsRig rig;
    rig.app.LoadScene("Ads");
    rig.app.StepSeconds(1.5);
    rig.Mark();
    std::vector<int> bannerOrder;
    for (int i = 0; i < 4; ++i) {
        rig.script->ShowBanner();
        bannerOrder.push_back(rig.prefs().GetInt("adsBannerOrder"));
    }
    EXPECT_EQ(bannerOrder, (std::vector<int>{1, 0, 1, 0}));
    EXPECT_EQ(rig.Banners(),
              (Lines{"ShowBanner VideoNet Bottom Smart", "ShowBanner AudienceNetwork Bottom Smart",
                     "ShowBanner VideoNet Bottom Smart", "ShowBanner AudienceNetwork Bottom Smart"}));

    // Drops the banner calls above, so that Since returns interstitial traffic alone.
    rig.Mark();
    std::vector<int> interstitialOrder;
    // No time is stepped between the requests, so an ad whose load starts in this loop cannot
    // become ready for a later pass.
    for (int i = 0; i < 3; ++i) {
        rig.script->ShowInterstitial();
        interstitialOrder.push_back(rig.prefs().GetInt("adsInterstitialOrder"));
    }
    EXPECT_EQ(interstitialOrder, (std::vector<int>{1, 1, 1}));
    // The preloaded Audience Network ad serves the second request; the third finds none ready
    // and still reloads the other network.
    EXPECT_EQ(
        rig.Since(),
        (Lines{"IsInterstitialReady VideoNet DefaultPlacement", "ShowInterstitial VideoNet DefaultPlacement",
               "LoadInterstitial AudienceNetwork Startup",
               "IsInterstitialReady AudienceNetwork DefaultPlacement",
               "ShowInterstitial AudienceNetwork DefaultPlacement", "LoadInterstitial VideoNet Startup",
               "IsInterstitialReady AudienceNetwork DefaultPlacement", "LoadInterstitial VideoNet Startup"}));
}

TEST(AdsRotationTest, ShowAdsGoesThroughTheInterstitialRotation) {
    AdsRig rig;
    rig.app.LoadScene("Ads");
    rig.app.StepSeconds(1.5);
    rig.Mark();
    rig.manager->ShowAds();
    EXPECT_EQ(rig.Since(), (Lines{"IsInterstitialReady VideoNet DefaultPlacement",
                                  "ShowInterstitial VideoNet DefaultPlacement",
                                  "LoadInterstitial AudienceNetwork Startup"}));
    // The same position as after a direct ShowInterstitial on a fresh install, so both entry
    // points share one stored rotation.
    EXPECT_EQ(rig.prefs().GetInt("adsInterstitialOrder"), 1);
}

TEST(AdsRotationTest, BannerComesFiveSecondsOfScaledTimeAfterTheSceneStarts) {
    AdsRig rig;
    // A match scene stands frozen until the first tap (its controller stops time as it starts;
    // every scene load itself starts at normal speed).
    rig.app.LoadScene("Ads");
    rig.app.engine().time().SetTimeScale(0.0f);
    // Far more than five seconds pass with time stopped; a wait counted in unscaled time would
    // show its banner here.
    rig.app.StepSeconds(20.0);
    EXPECT_TRUE(rig.Banners().empty());
    rig.app.engine().time().SetTimeScale(1.0f);
    // 4.9 and then 0.2 seconds bracket the limit: nothing at 4.9, one banner by 5.1.
    rig.app.StepSeconds(4.9);
    EXPECT_TRUE(rig.Banners().empty());
    rig.app.StepSeconds(0.2);
    EXPECT_EQ(rig.Banners(), (Lines{"ShowBanner VideoNet Bottom Smart"}));
    // Shows that the schedule fires once per scene start and does not repeat.
    rig.app.StepSeconds(30.0);
    EXPECT_EQ(rig.Banners().size(), 1u);
}

TEST(AdsRotationTest, EachSceneLoadBringsOneBannerOnTheNextNetwork) {
    AdsRig rig;
    rig.app.LoadScene("Ads");
    // Six seconds outlast the five-second wait, so the first scene shows its banner before the
    // second load replaces it. The position lives in the preferences and survives the load: it
    // goes from 0 to 1, then back to 0.
    rig.app.StepSeconds(6.0);
    rig.app.LoadScene("Ads");
    rig.app.StepSeconds(6.0);
    EXPECT_EQ(rig.Banners(),
              (Lines{"ShowBanner VideoNet Bottom Smart", "ShowBanner AudienceNetwork Bottom Smart"}));
    EXPECT_EQ(rig.prefs().GetInt("adsBannerOrder"), 0);
}

}  // namespace
