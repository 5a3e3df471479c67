// Small value types the ad stand-ins share: the kinds of ad, how each is supplied, what was asked.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace oru::adsdk {

// The first network's three formats and the second network's video placements.
enum class AdKind { Interstitial, RewardedVideo, Banner, Video };

// Whether a load finds an ad, and how many seconds of engine time it takes to say so.
struct AdSupply {
    bool fill = true;
    double latencySeconds = 1.0;
};

// The reward a finished rewarded video grants.
struct VideoReward {
    std::string type;
    double amount = 0;
};

// One thing the stand-ins were asked to do, kept for tests and diagnostics.
struct AdActivity {
    enum class Action { Initialize, Load, Show };
    AdKind kind = AdKind::Interstitial;
    Action action = Action::Load;
    std::string unit;  // ad-unit id, placement, or game id for Initialize
    std::vector<std::string> testDevices;
    std::uint64_t serial = 0;  // which ad object (0 for the second network)
    double time = 0;
};

const char* AdKindName(AdKind kind);

}  // namespace oru::adsdk
