// The rewarded-video stand-in: one object per engine, on the house's object.
#include "platform/adsdk/reward_video.h"

#include "platform/adsdk/ad_house.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"

namespace oru::adsdk {

// Looks for the component on the house's object before adding one, so a serial is taken only when
// the component is made.
RewardVideo& RewardVideo::Instance() {
    AdHouse& house = AdHouse::Current();
    if (auto v = house.GetComponent<RewardVideo>()) return *v;
    auto& v = house.gameObject().AddComponent<RewardVideo>();
    v.serial_ = house.NextSerial();
    return v;
}

void RewardVideo::Load(const AdLoadRequest& request, std::string_view adUnitId) {
    AdHouse& house = AdHouse::Current();
    const AdSupply supply = house.Supply(AdKind::RewardedVideo);
    const std::uint64_t generation = ++loadGeneration_;
    loaded_ = false;
    simulator_ = request.NamesSimulator();
    adUnitId_ = std::string(adUnitId);
    house.Record(AdKind::RewardedVideo, AdActivity::Action::Load, adUnitId_, request.testDevices(), serial_);
    // The component belongs to its game object and may be gone when the result is due, so the
    // queue holds a Ref and checks it. The generation check drops a result overtaken by a later
    // Load.
    house.Post(supply.latencySeconds, [self = Ref<RewardVideo>(this), generation, fill = supply.fill] {
        RewardVideo* v = self.Get();
        if (!v || v->loadGeneration_ != generation) return;
        if (fill) {
            v->loaded_ = true;
            v->events_.loaded.Invoke("RewardVideo loaded");
        } else {
            v->events_.failedToLoad.Invoke("RewardVideo failed to load", "No fill");
        }
    });
}

void RewardVideo::Show() {
    AdHouse& house = AdHouse::Current();
    if (!loaded_) {
        Log::Warning("Ad stand-in: a rewarded video was shown before it loaded; nothing to show");
        return;
    }
    Ref<RewardVideo> self(this);
    // Every event goes through the queue: a click or the countdown only asks for it.
    auto raise = [&house, self](const char* where, Listeners<> RewardVideoEvents::*which) {
        // The pointer to member lets one helper raise each event that has no payload; rewarded
        // carries a VideoReward and is posted separately below. The text is kept as a bare pointer
        // until then, so pass string literals.
        house.Post(0, [self, where, which] {
            if (RewardVideo* v = self.Get()) (v->events_.*which).Invoke(where);
        });
    };
    AdOverlay::Callbacks callbacks;
    callbacks.onAction = [raise] {
        raise("RewardVideo left application", &RewardVideoEvents::leftApplication);
    };
    callbacks.onClose = [raise] { raise("RewardVideo closed", &RewardVideoEvents::closed); };
    // The close button appears only when the countdown ends, so a video closed with it has
    // rewarded queued before closed. The reward is looked up when the event is raised.
    callbacks.onCountdownDone = [&house, self] {
        house.Post(0, [&house, self] {
            if (RewardVideo* v = self.Get())
                v->events_.rewarded.Invoke("RewardVideo rewarded", house.Reward());
        });
    };
    if (!house.OpenFullScreen(AdKind::RewardedVideo, AdOverlay::Mode::Video, simulator_ ? "Test ad" : "Ad",
                              std::move(callbacks)))
        return;
    // A refused Show returns above and leaves the video loaded for another try.
    loaded_ = false;
    ++loadGeneration_;
    house.Record(AdKind::RewardedVideo, AdActivity::Action::Show, adUnitId_, {}, serial_);
    // Opened now, started one frame later, as a player that has to buffer first.
    house.Post(0, [self, raise] {
        if (RewardVideo* v = self.Get()) v->events_.opened.Invoke("RewardVideo opened");
        // Posted from inside the opened event, so started is queued only after the listeners of
        // opened have run.
        raise("RewardVideo started", &RewardVideoEvents::started);
    });
}

}  // namespace oru::adsdk
