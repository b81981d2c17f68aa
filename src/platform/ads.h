#pragma once
// The ad mediation operations the game needs. The shipped service is a simulation.
#include <string>

namespace engine {

// `Default` is whatever network the mediation service prefers.
enum class AdNetwork { Default, VideoNet, AudienceNetwork, AdMob };
enum class BannerPosition { Bottom, Top };
enum class BannerSize { Smart, Standard };

const char* AdNetworkName(AdNetwork network);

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
