// The ad stand-ins' shared back end: supply (fill, latency), the event queue, the overlay, the record.
//
// One house per engine, made on first use on an object in the persistent scene, so it lives as long
// as the engine and a new engine (a restart, a test) starts from a clean house. Every outcome the
// stand-ins raise is queued here and raised by the engine's poller pass, never inside the call that
// caused it. Supply is read from the settings when the house is made ("ads.<kind>.fill",
// "ads.<kind>.latency" for kind interstitial, rewarded, banner, video; "ads.placement.<name>.fill";
// "ads.video.placements", "ads.video.seconds", "ads.reward.type", "ads.reward.amount") and can be
// changed at any time by the Set calls.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <queue>
#include <string>
#include <string_view>
#include <vector>

#include "platform/adsdk/ad_creative.h"
#include "platform/adsdk/ad_overlay.h"
#include "platform/adsdk/ad_types.h"
#include "platform/engine/component.h"

namespace oru {
class Button;
}

namespace oru::adsdk {

struct BannerStripState;

class AdHouse : public Behaviour {
  public:
    AdHouse();
    ~AdHouse() override;

    // The house of the running engine, made on first use.
    static AdHouse& Current();
    // The house of the running engine if one has been made; never makes one.
    static AdHouse* Existing();

    // Supply. Fill and latency count for loads started after the change.
    void SetFill(AdKind kind, bool fill);
    void SetLatency(AdKind kind, double seconds);  // kept within 0 to 600 s
    AdSupply Supply(AdKind kind) const;
    // The second network's fill per placement; a placement without its own answers the video fill.
    void SetPlacementFill(std::string_view placement, bool fill);
    bool PlacementFill(std::string_view placement) const;
    // How long a video runs before it can be closed.
    void SetVideoSeconds(double seconds);
    double VideoSeconds() const { return videoSeconds_; }
    const VideoReward& Reward() const { return reward_; }

    // What the stand-ins were asked, oldest first (the latest 256).
    const std::deque<AdActivity>& Activity() const { return activity_; }
    std::vector<AdActivity> ActivityOf(AdKind kind, AdActivity::Action action) const;

    // The full-screen ad and the banner, as the window shows them.
    bool IsShowing() const { return overlay_.IsOpen(); }
    std::optional<AdKind> ShowingKind() const;
    Button* CloseButton() const { return overlay_.CloseButton(); }
    Button* ActionButton() const { return overlay_.ActionButton(); }
    std::string CountdownText() const { return overlay_.CountdownText(); }
    bool IsBannerShown() const { return overlay_.IsBannerShown(); }
    const std::vector<AdCreative>& Creatives() const { return creatives_; }

    // Outcomes queued and not yet raised.
    std::size_t PendingEvents() const { return queue_.size(); }

    void Awake() override;
    void OnDestroy() override;

  private:
    friend class PopupAd;
    friend class RewardVideo;
    friend class BannerStrip;
    friend class VideoNetwork;

    struct Pending {
        double due;
        std::uint64_t seq;
        std::function<void()> raise;
        bool operator>(const Pending& o) const { return due != o.due ? due > o.due : seq > o.seq; }
    };
    struct Placement {
        bool ready = false;
        std::uint64_t generation = 0;
    };

    double Now() const;
    // Queues an outcome `delay` seconds from now; it is raised by a later poller pass.
    void Post(double delaySeconds, std::function<void()> raise);
    void Record(AdKind kind, AdActivity::Action action, std::string unit,
                std::vector<std::string> testDevices = {}, std::uint64_t serial = 0);
    std::uint64_t NextSerial() { return ++serials_; }
    const AdCreative& NextCreative();
    // Opens the card unless another full-screen ad is up (then a warning, and false).
    bool OpenFullScreen(AdKind kind, AdOverlay::Mode mode, std::string_view badge,
                        AdOverlay::Callbacks callbacks);
    void Poll();

    // The second network.
    void InitializeVideo(std::string_view gameId, bool testMode);
    void PreparePlacement(const std::string& name, double delaySeconds);
    bool PlacementReady(std::string_view name) const;
    bool ShowPlacement(std::string_view name);

    // The first network's banner on screen: the latest one shown, while it lives, is loaded and shown.
    void SetShownBanner(std::weak_ptr<BannerStripState> banner);
    void RefreshBanner();

    std::map<AdKind, AdSupply> supply_;
    std::map<std::string, bool, std::less<>> placementFill_;
    double videoSeconds_ = 5;
    VideoReward reward_;

    std::priority_queue<Pending, std::vector<Pending>, std::greater<>> queue_;
    std::uint64_t seq_ = 0;
    std::uint64_t pollerId_ = 0;

    std::deque<AdActivity> activity_;
    std::uint64_t serials_ = 0;

    std::vector<AdCreative> creatives_;
    std::size_t nextCreative_ = 0;
    AdOverlay overlay_;
    std::optional<AdKind> showing_;

    bool videoInitialized_ = false;
    bool videoTestMode_ = false;
    std::string defaultPlacement_;
    std::map<std::string, Placement, std::less<>> placements_;

    std::weak_ptr<BannerStripState> shownBanner_;
    std::uint64_t bannerOnScreen_ = 0;  // serial of the banner the strip shows, 0 for none
};

}  // namespace oru::adsdk
