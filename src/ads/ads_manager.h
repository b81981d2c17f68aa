#pragma once
// Makes sure the ad service is initialised, shows one banner five seconds after its scene starts
// and serves the HUD's interstitial requests through the rotation.
#include "platform/scene.h"

class ADSScript;

class AdsManager : public engine::Behaviour {
public:
    void Awake() override;
    // Starts the banner wait.
    void Start() override;
    void ShowAds();

    // The scene's rotation.
    ::ADSScript* ADSScript = nullptr;
    // Requests served since the scene started (the simulator reports them).
    int interstitialRequests = 0;

    // Scaled seconds between the start of the scene and its banner.
    static constexpr float kBannerDelay = 5.0f;
};
