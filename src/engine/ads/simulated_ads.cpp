/*
 * Simulates ads on a clock of its own that moves only in Advance. A load stores the time its ad
 * becomes ready in a slot for that kind and network, readiness compares that time with the clock,
 * and a show empties the slot and raises the overlay until a deadline. Initialize and each load,
 * check, show and banner call go through Record first, which logs the call and counts its line.
 * The placement reaches only that record, so two placements of one network share a single ad.
 */
#include "engine/ads/simulated_ads.h"

#include <algorithm>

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
// Room made up front for a call's line, the distinct lines and the text of them all.
constexpr std::size_t kLineLength = 63;
constexpr std::size_t kDistinctLines = 64;

const char* PositionName(BannerPosition p) { return p == BannerPosition::Bottom ? "Bottom" : "Top"; }
const char* SizeName(BannerSize s) { return s == BannerSize::Smart ? "Smart" : "Standard"; }

}  // namespace

const char* SimulatedAds::KindName(Kind kind) {
    return kind == Kind::Interstitial ? "Interstitial" : "Rewarded";
}

SimulatedAds::SimulatedAds(Log& log, float readyDelay) : log_(log), readyDelay_(readyDelay) {
    calls_.Preallocate([](std::string& line) { line.reserve(kLineLength); });
    counts_.reserve(kDistinctLines);
    // Room for 64 lines of 63 characters, 4032 in all; text beyond that still fits but makes the
    // string allocate.
    countedText_.reserve(kDistinctLines * kLineLength);
    line_.reserve(kLineLength);
    logLine_.reserve(kLineLength + 5);
    overlay_.reserve(kLineLength);
}

std::optional<double>& SimulatedAds::Loaded(Kind kind, AdNetwork network) {
    // The enum values index the table directly, so kKinds and kNetworks must grow with the enums.
    return loaded_[static_cast<std::size_t>(kind)][static_cast<std::size_t>(network)];
}

const std::optional<double>& SimulatedAds::Loaded(Kind kind, AdNetwork network) const {
    return loaded_[static_cast<std::size_t>(kind)][static_cast<std::size_t>(network)];
}

// A repeated call leaves a filled slot alone, so it does not restart the delay.
void SimulatedAds::Initialize() {
    Record({"Initialize"});
    initialized_ = true;
    // The mediation service keeps an interstitial of its preferred network cached on its own.
    if (!Loaded(Kind::Interstitial, AdNetwork::Default))
        Loaded(Kind::Interstitial, AdNetwork::Default) = now_ + readyDelay_;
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

// Hides whichever banner is up: the network is recorded but not compared with banner_.
void SimulatedAds::HideBanner(AdNetwork network, const std::string& placement) {
    Record({"HideBanner ", AdNetworkName(network), " ", placement});
    bannerVisible_ = false;
}

void SimulatedAds::Advance(double realDelta) {
    now_ += realDelta;
    if (!overlay_.empty() && now_ >= overlayUntil_) overlay_.clear();
}

// Adds up the tallies of the distinct lines rather than scanning calls_. A line shorter than the
// prefix cannot match, and an empty prefix counts every call.
int SimulatedAds::CountCalls(const std::string& prefix) const {
    int n = 0;
    for (const LineCount& c : counts_)
        if (std::string_view(countedText_).substr(c.offset, c.length).substr(0, prefix.size()) == prefix)
            n += c.count;
    return n;
}

void SimulatedAds::Record(std::initializer_list<std::string_view> parts) const {
    // Built in kept buffers: the calls come during play.
    line_.clear();
    for (std::string_view part : parts) line_.append(part);
    calls_.PushSlot().assign(line_);
    const std::string& line = line_;
    auto counted = std::find_if(counts_.begin(), counts_.end(), [&](const LineCount& c) {
        return std::string_view(countedText_).substr(c.offset, c.length) == line;
    });
    if (counted != counts_.end()) {
        ++counted->count;
    } else {
        // The offset is the text's length before the line is appended, so the entry must be made
        // first. "Initialize" gives {0, 10, 1} and the next new line starts at 10. Offsets, unlike
        // pointers, stay valid when the text grows.
        counts_.push_back({countedText_.size(), line.size(), 1});
        countedText_ += line;
    }
    logLine_.assign("ads: ");
    logLine_ += line;
    log_.Info(logLine_);
    // The real service drops such calls; the simulation serves them but says so.
    if (!initialized_ && line != "Initialize") {
        // logLine_ still holds the line just logged, so the warning repeats it with the reason
        // added.
        logLine_ += " called before Initialize";
        log_.Warning(logLine_);
    }
}

void SimulatedAds::Load(Kind kind, AdNetwork network, const std::string& placement) {
    Record({"Load", KindName(kind), " ", AdNetworkName(network), " ", placement});
    // Asking again while an ad is loading or loaded keeps the one already on its way.
    if (!Loaded(kind, network)) Loaded(kind, network) = now_ + readyDelay_;
}

bool SimulatedAds::Ready(Kind kind, AdNetwork network) const {
    const std::optional<double>& readyAt = Loaded(kind, network);
    // An empty slot is not ready. With a delay of 2 s, an ad loaded at 5.0 is ready from 7.0 on.
    return readyAt && now_ >= *readyAt;
}

void SimulatedAds::Show(Kind kind, AdNetwork network, const std::string& placement) {
    Record({"Show", KindName(kind), " ", AdNetworkName(network), " ", placement});
    // A show that comes too early is recorded and nothing more; an ad still loading keeps its
    // slot.
    if (!Ready(kind, network)) return;
    Loaded(kind, network).reset();
    // A show during another ad's overlay replaces its text and starts the time afresh.
    overlay_.assign(KindName(kind)).append(" ").append(AdNetworkName(network));
    // Shown at 10.0, the ad closes in the first Advance that brings the clock to 13.0 or later.
    overlayUntil_ = now_ + kOverlaySeconds;
    // Only the slot that Initialize fills is refilled here; the others stay empty until the next
    // load.
    if (initialized_ && kind == Kind::Interstitial && network == AdNetwork::Default)
        Loaded(kind, network) = now_ + readyDelay_;
}

}  // namespace engine
