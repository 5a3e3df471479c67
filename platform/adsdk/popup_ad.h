// First network: an interstitial ad object for one ad unit (load, is-loaded, show, five events).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/adsdk/ad_load_request.h"
#include "platform/engine/ui/listeners.h"

namespace oru::adsdk {

// Raised in the frame loop, on the main thread.
struct PopupAdEvents {
    Listeners<> loaded;
    Listeners<const std::string&> failedToLoad;  // the network's message
    Listeners<> opening;
    Listeners<> closed;
    Listeners<> leftApplication;  // the call-to-action was clicked
};

struct PopupAdState;

class PopupAd {
  public:
    explicit PopupAd(std::string adUnitId);
    // Letting go of the object does not call back what it started: a load under way or an ad on
    // screen still raises its events to the listeners attached.
    ~PopupAd();
    PopupAd(const PopupAd&) = delete;
    PopupAd& operator=(const PopupAd&) = delete;

    // Starts a load; loaded or failed to load follows after the interstitial latency. A load started
    // while another is under way replaces it (only the later one reports).
    void Load(const AdLoadRequest& request);
    bool IsLoaded() const;
    // Opens the ad over the window (opening follows in the frame loop); an ad shows once. Without a
    // loaded ad, or while another full-screen ad is up, nothing opens and a warning is logged.
    void Show();

    PopupAdEvents& events();
    const std::string& adUnitId() const;
    // Tells ad objects apart in the activity record.
    std::uint64_t serial() const;

  private:
    std::shared_ptr<PopupAdState> state_;
};

}  // namespace oru::adsdk
