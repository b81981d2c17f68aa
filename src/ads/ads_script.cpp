/*
 * Sends each ad request to one network, chosen by a number in the preference store. The Show
 * method for a kind of ad reads that kind's key and calls the matching network method, which
 * stores the number for the next request before it tries to show anything. Start requests
 * interstitials and rewarded ads from all three networks ahead of time. Banners, interstitials and
 * rewarded ads keep separate keys, so a request of one kind does not move the others on.
 */
#include "ads/ads_script.h"

#include <string>

#include "platform/ads.h"
#include "platform/prefs.h"

using namespace engine;

namespace {

// The keys and the Order numbers outlive the process in the preference store: renaming a key sends
// its kind back to VideoNet, and renumbering Order changes what an already stored value selects.
const std::string kBannerOrder = "adsBannerOrder";
const std::string kInterstitialOrder = "adsInterstitialOrder";
const std::string kRewardedOrder = "adsRewardedOrder";

// Values of the order keys; any other value drops the request.
enum Order : int { kVideoNet = 0, kAudience = 1, kAdMob = 2 };

}  // namespace

void ADSScript::Start() {
    LoadInterstitial();
    LoadRewarded();
}

void ADSScript::LoadBanner() {}

void ADSScript::LoadInterstitial() {
    ads().LoadInterstitial(AdNetwork::VideoNet, kStartupPlacement);
    ads().LoadInterstitial(AdNetwork::AudienceNetwork, kStartupPlacement);
    ads().LoadInterstitial(AdNetwork::AdMob, kStartupPlacement);
}

void ADSScript::LoadRewarded() {
    ads().LoadRewarded(AdNetwork::VideoNet, kStartupPlacement);
    ads().LoadRewarded(AdNetwork::AudienceNetwork, kStartupPlacement);
    ads().LoadRewarded(AdNetwork::AdMob, kStartupPlacement);
}

void ADSScript::ShowBanner() {
    // With nothing stored the fallback is VideoNet. Banners then alternate: the first request
    // reads 0 and stores 1, the second reads 1 and stores 0, and the third is VideoNet's again.
    switch (prefs().GetInt(kBannerOrder, kVideoNet)) {
        case kVideoNet: ShowVideoNetBanner(); break;
        case kAudience: ShowAudienceBanner(); break;
        case kAdMob: ShowAdMobBanner(); break;
        default: break;
    }
}

void ADSScript::ShowInterstitial() {
    switch (prefs().GetInt(kInterstitialOrder, kVideoNet)) {
        case kVideoNet: ShowVideoNetInterstitial(); break;
        case kAudience: ShowAudienceInterstitial(); break;
        case kAdMob: ShowAdMobInterstitial(); break;
        default: break;
    }
}

void ADSScript::ShowRewarded() {
    switch (prefs().GetInt(kRewardedOrder, kVideoNet)) {
        case kVideoNet: ShowVideoNetRewarded(); break;
        case kAudience: ShowAudienceRewarded(); break;
        case kAdMob: ShowAdMobRewarded(); break;
        default: break;
    }
}

// Each path stores the next value first, so a network keeps its turn order even when its
// show is dropped.

void ADSScript::ShowVideoNetBanner() {
    prefs().SetInt(kBannerOrder, kAudience);
    // The networks' banners share the bottom position, so the other one is hidden before this one
    // is shown.
    ads().HideBanner(AdNetwork::AudienceNetwork, kDefaultPlacement);
    ads().ShowBanner(AdNetwork::VideoNet, BannerPosition::Bottom, BannerSize::Smart);
}

void ADSScript::ShowAudienceBanner() {
    prefs().SetInt(kBannerOrder, kVideoNet);
    ads().HideBanner(AdNetwork::VideoNet, kDefaultPlacement);
    ads().ShowBanner(AdNetwork::AudienceNetwork, BannerPosition::Bottom, BannerSize::Smart);
}

void ADSScript::ShowAdMobBanner() {
    prefs().SetInt(kBannerOrder, kAudience);
    ads().HideBanner(AdNetwork::VideoNet, kDefaultPlacement);
    ads().HideBanner(AdNetwork::AudienceNetwork, kDefaultPlacement);
    ads().ShowBanner(AdNetwork::AdMob, BannerPosition::Bottom, BannerSize::Smart);
}

void ADSScript::ShowVideoNetInterstitial() {
    prefs().SetInt(kInterstitialOrder, kAudience);
    // An interstitial that is not ready is skipped, not waited for. The turn has already passed to
    // Audience Network, whose load is requested below whether or not this ad was shown.
    if (ads().IsInterstitialReady(AdNetwork::VideoNet, kDefaultPlacement))
        ads().ShowInterstitial(AdNetwork::VideoNet, kDefaultPlacement);
    ads().LoadInterstitial(AdNetwork::AudienceNetwork, kStartupPlacement);
}

void ADSScript::ShowAudienceInterstitial() {
    // Once Audience Network has had a turn it keeps it: the value stays 1.
    prefs().SetInt(kInterstitialOrder, kAudience);
    if (ads().IsInterstitialReady(AdNetwork::AudienceNetwork, kDefaultPlacement))
        ads().ShowInterstitial(AdNetwork::AudienceNetwork, kDefaultPlacement);
    ads().LoadInterstitial(AdNetwork::VideoNet, kStartupPlacement);
}

void ADSScript::ShowAdMobInterstitial() {
    prefs().SetInt(kInterstitialOrder, kVideoNet);
    if (ads().IsInterstitialReady(AdNetwork::AdMob, kDefaultPlacement))
        ads().ShowInterstitial(AdNetwork::AdMob, kDefaultPlacement);
}

void ADSScript::ShowVideoNetRewarded() {
    prefs().SetInt(kRewardedOrder, kAudience);
    if (ads().IsRewardedReady(AdNetwork::VideoNet, kDefaultPlacement))
        ads().ShowRewarded(AdNetwork::VideoNet, kDefaultPlacement);
    ads().LoadRewarded(AdNetwork::AudienceNetwork, kStartupPlacement);
}

void ADSScript::ShowAudienceRewarded() {
    // As with interstitials the value stays 1, so after one VideoNet turn later rewarded requests
    // come here too.
    prefs().SetInt(kRewardedOrder, kAudience);
    if (ads().IsRewardedReady(AdNetwork::AudienceNetwork, kDefaultPlacement))
        ads().ShowRewarded(AdNetwork::AudienceNetwork, kDefaultPlacement);
    ads().LoadRewarded(AdNetwork::VideoNet, kStartupPlacement);
}

void ADSScript::ShowAdMobRewarded() {
    prefs().SetInt(kRewardedOrder, kVideoNet);
    if (ads().IsRewardedReady(AdNetwork::AdMob, kDefaultPlacement))
        ads().ShowRewarded(AdNetwork::AdMob, kDefaultPlacement);
}
