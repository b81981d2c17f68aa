#pragma once
// A stand-in mediation service: a loaded ad becomes ready after a delay of real time, a shown
// ad is consumed, and every call is logged and kept in a record of the recent ones.
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/ads/ads_output.h"
#include "platform/history.h"
#include "platform/log.h"

namespace engine {

class SimulatedAds : public AdsOutput {
public:
    SimulatedAds(Log& log, float readyDelay);
    void Initialize() override;
    bool IsInitialized() const override { return initialized_; }
    void LoadInterstitial(AdNetwork network, const std::string& placement) override;
    bool IsInterstitialReady(AdNetwork network, const std::string& placement) const override;
    void ShowInterstitial(AdNetwork network, const std::string& placement) override;
    void LoadRewarded(AdNetwork network, const std::string& placement) override;
    bool IsRewardedReady(AdNetwork network, const std::string& placement) const override;
    void ShowRewarded(AdNetwork network, const std::string& placement) override;
    void ShowBanner(AdNetwork network, BannerPosition position, BannerSize size) override;
    void HideBanner(AdNetwork network, const std::string& placement) override;

    void Advance(double realDelta) override;
    // The recent calls, as "Operation Network placement" lines, in order.
    const RecentHistory<std::string>& calls() const { return calls_; }
    // Calls ever made that start with `prefix`, kept in the record or not.
    int CountCalls(const std::string& prefix) const;
    // The ad currently covering the screen ("" when none); it closes itself after a few seconds.
    const std::string& overlay() const { return overlay_; }
    // The player tapped the ad away before it closed by itself.
    void CloseOverlay() { overlay_.clear(); }
    AdNetwork bannerShown() const { return banner_; }
    bool bannerVisible() const { return bannerVisible_; }

private:
    enum class Kind { Interstitial, Rewarded };
    static constexpr std::size_t kKinds = 2, kNetworks = 4;
    // How many times a distinct line was recorded; its text lies in countedText_.
    struct LineCount {
        std::size_t offset, length;
        int count;
    };
    static const char* KindName(Kind kind);
    // When the loaded ad of that kind and network becomes ready; empty when none is loaded.
    std::optional<double>& Loaded(Kind kind, AdNetwork network);
    const std::optional<double>& Loaded(Kind kind, AdNetwork network) const;
    void Record(std::initializer_list<std::string_view> parts) const;
    void Load(Kind kind, AdNetwork network, const std::string& placement);
    bool Ready(Kind kind, AdNetwork network) const;
    void Show(Kind kind, AdNetwork network, const std::string& placement);

    Log& log_;
    float readyDelay_;
    bool initialized_ = false;
    double now_ = 0.0;
    std::optional<double> loaded_[kKinds][kNetworks];
    // Readiness checks are calls too, so the record grows from const members. Everything the
    // calls write to is made up front: ads are asked for in play, where nothing may allocate.
    mutable RecentHistory<std::string> calls_;
    // The distinct lines are few (operation, network, placement), in the order first seen.
    mutable std::vector<LineCount> counts_;
    mutable std::string countedText_;
    mutable std::string line_, logLine_;
    std::string overlay_;
    double overlayUntil_ = 0.0;
    AdNetwork banner_ = AdNetwork::Default;
    bool bannerVisible_ = false;
};

}  // namespace engine
