#pragma once
// The ad mediation operations the game needs. The shipped service is a simulation.
#include <string>

#include "platform/ui.h"

namespace engine {

// `Default` is whatever network the mediation service prefers.
enum class AdNetwork { Default, VideoNet, AudienceNetwork, AdMob };
enum class BannerPosition { Bottom, Top };
enum class BannerSize { Smart, Standard };

const char* AdNetworkName(AdNetwork network);

// The bottom banner as drawn, in reference pixels: centred, just above the bottom edge. Layouts
// that must stay clear of it (the table between deliveries) keep above `kBannerTop`.
constexpr float kBannerWidth = 1080.0f, kBannerHeight = 96.0f, kBannerMargin = 8.0f;
constexpr float kBannerTop = kReferenceHeight - kBannerHeight - kBannerMargin;
inline Rect BannerRect(Vec2 screen) {
    return {screen.x * 0.5f - kBannerWidth * 0.5f, screen.y - kBannerHeight - kBannerMargin, kBannerWidth, kBannerHeight};
}

// Placements known to the service.
inline const std::string kDefaultPlacement = "DefaultPlacement";
inline const std::string kStartupPlacement = "Startup";

class AdsService {
public:
    virtual ~AdsService() = default;
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;

    virtual void LoadInterstitial(AdNetwork network, const std::string& placement) = 0;
    virtual bool IsInterstitialReady(AdNetwork network, const std::string& placement) const = 0;
    virtual void ShowInterstitial(AdNetwork network, const std::string& placement) = 0;

    virtual void LoadRewarded(AdNetwork network, const std::string& placement) = 0;
    virtual bool IsRewardedReady(AdNetwork network, const std::string& placement) const = 0;
    virtual void ShowRewarded(AdNetwork network, const std::string& placement) = 0;

    virtual void ShowBanner(AdNetwork network, BannerPosition position, BannerSize size) = 0;
    virtual void HideBanner(AdNetwork network, const std::string& placement) = 0;
};

}  // namespace engine
