// The interstitial stand-in: loads against the house's supply, shows the house card.
#include "platform/adsdk/popup_ad.h"

#include "platform/adsdk/ad_house.h"
#include "platform/engine/log.h"

namespace oru::adsdk {

// Held jointly by the ad object, its queued load results and the callbacks of a card on screen, so
// it lives on until the last of them lets go.
struct PopupAdState {
    std::string adUnitId;
    std::uint64_t serial = 0;
    PopupAdEvents events;
    bool loaded = false;
    bool simulator = false;
    std::uint64_t loadGeneration = 0;
};

PopupAd::PopupAd(std::string adUnitId) : state_(std::make_shared<PopupAdState>()) {
    state_->adUnitId = std::move(adUnitId);
    state_->serial = AdHouse::Current().NextSerial();
}

PopupAd::~PopupAd() = default;

void PopupAd::Load(const AdLoadRequest& request) {
    AdHouse& house = AdHouse::Current();
    const AdSupply supply = house.Supply(AdKind::Interstitial);
    // Numbers this load so that its queued result can tell whether it is still wanted. If Load
    // runs twice on a new object, the first result carries 1, finds the counter at 2 and is
    // dropped without an event.
    const std::uint64_t generation = ++state_->loadGeneration;
    state_->loaded = false;
    state_->simulator = request.NamesSimulator();
    house.Record(AdKind::Interstitial, AdActivity::Action::Load, state_->adUnitId, request.testDevices(),
                 state_->serial);
    // The fill is captured now, so a supply change made later does not alter this load. Capturing
    // the state rather than this lets the result arrive after the PopupAd is destroyed.
    house.Post(supply.latencySeconds, [state = state_, generation, fill = supply.fill] {
        if (state->loadGeneration != generation) return;
        if (fill) {
            state->loaded = true;
            state->events.loaded.Invoke("PopupAd loaded");
        } else {
            state->events.failedToLoad.Invoke("PopupAd failed to load", "No fill");
        }
    });
}

bool PopupAd::IsLoaded() const {
    return state_->loaded;
}

void PopupAd::Show() {
    AdHouse& house = AdHouse::Current();
    if (!state_->loaded) {
        Log::Warning("Ad stand-in: an interstitial was shown before it loaded; nothing to show");
        return;
    }
    AdOverlay::Callbacks callbacks;
    // The house keeps the state alive while the ad is up, so closing reports even if the object is gone.
    auto keep = state_;
    callbacks.onAction = [&house, keep] {
        house.Post(0, [keep] { keep->events.leftApplication.Invoke("PopupAd left application"); });
    };
    callbacks.onClose = [&house, keep] {
        house.Post(0, [keep] { keep->events.closed.Invoke("PopupAd closed"); });
    };
    if (!house.OpenFullScreen(AdKind::Interstitial, AdOverlay::Mode::Popup,
                              state_->simulator ? "Test ad" : "Ad", std::move(callbacks)))
        return;
    // The ad is used up only once the card has opened: when OpenFullScreen refuses, it stays
    // loaded and can be shown later.
    state_->loaded = false;
    ++state_->loadGeneration;
    house.Record(AdKind::Interstitial, AdActivity::Action::Show, state_->adUnitId, {}, state_->serial);
    // Queued rather than raised here, so the listeners do not run inside Show.
    house.Post(0, [keep] { keep->events.opening.Invoke("PopupAd opening"); });
}

PopupAdEvents& PopupAd::events() {
    return state_->events;
}
const std::string& PopupAd::adUnitId() const {
    return state_->adUnitId;
}
std::uint64_t PopupAd::serial() const {
    return state_->serial;
}

}  // namespace oru::adsdk
