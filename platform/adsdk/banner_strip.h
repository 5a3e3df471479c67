// First network: a banner view for one ad unit, at a screen edge (load, show, hide).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/adsdk/ad_load_request.h"
#include "platform/engine/ui/listeners.h"

namespace oru::adsdk {

enum class BannerSize { Standard };  // 320 by 50 canvas pixels
enum class BannerPosition { Top, Bottom };

struct BannerStripEvents {
    Listeners<> loaded;
    Listeners<const std::string&> failedToLoad;
};

struct BannerStripState {
    std::string adUnitId;
    BannerSize size = BannerSize::Standard;
    BannerPosition position = BannerPosition::Bottom;
    std::uint64_t serial = 0;
    BannerStripEvents events;
    bool loaded = false;
    bool visible = true;  // a banner shows once loaded unless hidden
    bool released = false;
    std::uint64_t loadGeneration = 0;
};

class BannerStrip {
  public:
    BannerStrip(std::string adUnitId, BannerSize size, BannerPosition position);
    // The strip leaves the screen by the next frame.
    ~BannerStrip();
    BannerStrip(const BannerStrip&) = delete;
    BannerStrip& operator=(const BannerStrip&) = delete;

    // Starts a load; loaded or failed to load follows after the banner latency.
    void Load(const AdLoadRequest& request);
    bool IsLoaded() const { return state_->loaded; }
    // Puts this banner on screen (replacing any other) once it has loaded; Hide takes it off.
    void Show();
    void Hide();
    bool IsVisible() const { return state_->visible; }

    BannerStripEvents& events() { return state_->events; }
    const std::string& adUnitId() const { return state_->adUnitId; }
    std::uint64_t serial() const { return state_->serial; }

  private:
    std::shared_ptr<BannerStripState> state_;
};

}  // namespace oru::adsdk
