// First network: the process-wide rewarded-video object (load, is-loaded, show, seven events).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/adsdk/ad_load_request.h"
#include "platform/adsdk/ad_types.h"
#include "platform/engine/component.h"
#include "platform/engine/ui/listeners.h"

namespace oru::adsdk {

// Raised in the frame loop, on the main thread.
struct RewardVideoEvents {
    Listeners<> loaded;
    Listeners<const std::string&> failedToLoad;  // the network's message
    Listeners<> opened;
    Listeners<> started;
    Listeners<const VideoReward&> rewarded;  // the video ran to its end
    Listeners<> closed;
    Listeners<> leftApplication;  // the call-to-action was clicked
};

// Lives on the house's object, so it is the same object for the whole run of one engine.
class RewardVideo : public Component {
  public:
    static RewardVideo& Instance();

    // Starts a load for the ad unit; loaded or failed to load follows after the rewarded latency.
    // A load drops an ad not yet shown, and replaces a load under way (only the later one reports).
    void Load(const AdLoadRequest& request, std::string_view adUnitId);
    bool IsLoaded() const { return loaded_; }
    // Plays the video over the window: opened, then started; rewarded when the countdown ends; closed
    // when the user closes it. Without a loaded video, or while another full-screen ad is up, nothing
    // plays and a warning is logged.
    void Show();

    RewardVideoEvents& events() { return events_; }
    std::uint64_t serial() const { return serial_; }

  private:
    RewardVideoEvents events_;
    bool loaded_ = false;
    bool simulator_ = false;
    std::string adUnitId_;
    std::uint64_t loadGeneration_ = 0;
    std::uint64_t serial_ = 0;
};

}  // namespace oru::adsdk
