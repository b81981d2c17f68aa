#pragma once
// Rotates banner, interstitial and rewarded requests over the three ad networks. The network of
// the next request of each kind is kept in the preference store, so the rotation survives restarts.
#include "platform/scene.h"

class ADSScript : public engine::Behaviour {
public:
    // Preloads interstitials, then rewarded ads.
    void Start() override;

    // Banners are not preloaded.
    void LoadBanner();
    void LoadInterstitial();
    void LoadRewarded();

    void ShowBanner();
    void ShowInterstitial();
    void ShowRewarded();

    void ShowVideoNetBanner();
    void ShowAudienceBanner();
    void ShowAdMobBanner();

    void ShowVideoNetInterstitial();
    void ShowAudienceInterstitial();
    void ShowAdMobInterstitial();

    void ShowVideoNetRewarded();
    void ShowAudienceRewarded();
    void ShowAdMobRewarded();
};
