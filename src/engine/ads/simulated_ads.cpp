#include "engine/ads/simulated_ads.h"

namespace engine {

const char* AdNetworkName(AdNetwork network) {
    switch (network) {
        case AdNetwork::Default:
            return "Default";
        case AdNetwork::VideoNet:
            return "VideoNet";
        case AdNetwork::AudienceNetwork:
            return "AudienceNetwork";
        case AdNetwork::AdMob:
            return "AdMob";
    }
    return "Unknown";
}

namespace {

// Real seconds a shown ad covers the screen before it closes itself.
constexpr double kOverlaySeconds = 3.0;

const char* PositionName(BannerPosition p) { return p == BannerPosition::Bottom ? "Bottom" : "Top"; }
const char* SizeName(BannerSize s) { return s == BannerSize::Smart ? "Smart" : "Standard"; }

}  // namespace

const char* SimulatedAds::KindName(Kind kind) {
    return kind == Kind::Interstitial ? "Interstitial" : "Rewarded";
}

SimulatedAds::SimulatedAds(Log& log, float readyDelay) : log_(log), readyDelay_(readyDelay) {}

void SimulatedAds::Initialize() {
    Record({"Initialize"});
    initialized_ = true;
    // The mediation service keeps an interstitial of its preferred network cached on its own.
    loaded_.emplace(Slot{Kind::Interstitial, AdNetwork::Default}, now_ + readyDelay_);
}

void SimulatedAds::LoadInterstitial(AdNetwork network, const std::string& placement) {
    Load(Kind::Interstitial, network, placement);
}

bool SimulatedAds::IsInterstitialReady(AdNetwork network, const std::string& placement) const {
    Record({"IsInterstitialReady ", AdNetworkName(network), " ", placement});
    return Ready(Kind::Interstitial, network);
}

void SimulatedAds::ShowInterstitial(AdNetwork network, const std::string& placement) {
    Show(Kind::Interstitial, network, placement);
}

void SimulatedAds::LoadRewarded(AdNetwork network, const std::string& placement) {
    Load(Kind::Rewarded, network, placement);
}

bool SimulatedAds::IsRewardedReady(AdNetwork network, const std::string& placement) const {
    Record({"IsRewardedReady ", AdNetworkName(network), " ", placement});
    return Ready(Kind::Rewarded, network);
}

void SimulatedAds::ShowRewarded(AdNetwork network, const std::string& placement) {
    Show(Kind::Rewarded, network, placement);
}

void SimulatedAds::ShowBanner(AdNetwork network, BannerPosition position, BannerSize size) {
    Record({"ShowBanner ", AdNetworkName(network), " ", PositionName(position), " ", SizeName(size)});
    banner_ = network;
    bannerVisible_ = true;
}

void SimulatedAds::HideBanner(AdNetwork network, const std::string& placement) {
    Record({"HideBanner ", AdNetworkName(network), " ", placement});
    bannerVisible_ = false;
}

void SimulatedAds::Advance(double realDelta) {
    now_ += realDelta;
    if (!overlay_.empty() && now_ >= overlayUntil_) overlay_.clear();
}

int SimulatedAds::CountCalls(const std::string& prefix) const {
    // Distinct lines are few (operation, network, placement), so counting them stays small.
    int n = 0;
    for (auto it = counts_.lower_bound(prefix); it != counts_.end() && it->first.compare(0, prefix.size(), prefix) == 0;
         ++it)
        n += it->second;
    return n;
}

void SimulatedAds::Record(std::initializer_list<std::string_view> parts) const {
    // Built in kept buffers: the calls come during play.
    line_.clear();
    for (std::string_view part : parts) line_.append(part);
    if (calls_.size() < calls_.capacity())
        calls_.push_back(line_);
    else
        calls_.PushSlot().assign(line_);
    const std::string& line = line_;
    ++counts_[line];
    logLine_.assign("ads: ");
    logLine_ += line;
    log_.Info(logLine_);
    // The real service drops such calls; the simulation serves them but says so.
    if (!initialized_ && line != "Initialize") log_.Warning("ads: " + line + " called before Initialize");
}

void SimulatedAds::Load(Kind kind, AdNetwork network, const std::string& placement) {
    Record({"Load", KindName(kind), " ", AdNetworkName(network), " ", placement});
    // Asking again while an ad is loading or loaded keeps the one already on its way.
    loaded_.emplace(Slot{kind, network}, now_ + readyDelay_);
}

bool SimulatedAds::Ready(Kind kind, AdNetwork network) const {
    auto it = loaded_.find(Slot{kind, network});
    return it != loaded_.end() && now_ >= it->second;
}

void SimulatedAds::Show(Kind kind, AdNetwork network, const std::string& placement) {
    Record({"Show", KindName(kind), " ", AdNetworkName(network), " ", placement});
    if (!Ready(kind, network)) return;
    loaded_.erase(Slot{kind, network});
    overlay_ = std::string(KindName(kind)) + " " + AdNetworkName(network);
    overlayUntil_ = now_ + kOverlaySeconds;
    if (initialized_ && kind == Kind::Interstitial && network == AdNetwork::Default)
        loaded_.emplace(Slot{kind, network}, now_ + readyDelay_);
}

}  // namespace engine
