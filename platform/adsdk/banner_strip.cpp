// The banner stand-in: a house strip at the chosen edge, on the banner canvas.
#include "platform/adsdk/banner_strip.h"

#include "platform/adsdk/ad_house.h"

namespace oru::adsdk {

BannerStrip::BannerStrip(std::string adUnitId, BannerSize size, BannerPosition position)
    : state_(std::make_shared<BannerStripState>()) {
    state_->adUnitId = std::move(adUnitId);
    state_->size = size;
    state_->position = position;
    state_->serial = AdHouse::Current().NextSerial();
}

BannerStrip::~BannerStrip() {
    // No call into the house here: it may be torn down first when the engine shuts down. The house
    // notices the release on its next pass.
    state_->released = true;
}

void BannerStrip::Load(const AdLoadRequest& request) {
    AdHouse& house = AdHouse::Current();
    const AdSupply supply = house.Supply(AdKind::Banner);
    const std::uint64_t generation = ++state_->loadGeneration;
    house.Record(AdKind::Banner, AdActivity::Action::Load, state_->adUnitId, request.testDevices(),
                 state_->serial);
    house.Post(supply.latencySeconds, [&house, state = state_, generation, fill = supply.fill] {
        if (state->loadGeneration != generation) return;
        state->loaded = fill;
        house.RefreshBanner();
        if (fill)
            state->events.loaded.Invoke("BannerStrip loaded");
        else
            state->events.failedToLoad.Invoke("BannerStrip failed to load", "No fill");
    });
}

void BannerStrip::Show() {
    AdHouse& house = AdHouse::Current();
    state_->visible = true;
    house.SetShownBanner(state_);
}

void BannerStrip::Hide() {
    state_->visible = false;
    AdHouse::Current().RefreshBanner();
}

}  // namespace oru::adsdk
