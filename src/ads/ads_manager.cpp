#include "ads/ads_manager.h"

#include "ads/ads_script.h"
#include "platform/ads.h"

void AdsManager::Awake() {
    if (!ads().IsInitialized()) ads().Initialize();
}

void AdsManager::Start() {
    // Scaled time: in a match scene the clock stands still until the first tap.
    WaitThen(kBannerDelay, [this] { ADSScript->ShowBanner(); });
}

void AdsManager::ShowAds() {
    ++interstitialRequests;
    ADSScript->ShowInterstitial();
}
