// The ad manager: start-up requests, the shop and unlock paths, reload timers, event log lines.
#include "game/ads/show_ads_manager.h"

#include "game/ads/ad_ids.h"
#include "game/core/my_constant.h"
#include "game/core/persistent_singleton.h"
#include "platform/adsdk/ad_load_request.h"
#include "platform/adsdk/banner_strip.h"
#include "platform/adsdk/popup_ad.h"
#include "platform/adsdk/reward_video.h"
#include "platform/adsdk/video_network.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"

namespace oru::game {
namespace {

using adsdk::VideoNetwork;

// An id setting; a value not in its network's form is kept (the network decides) but noticed.
std::string IdSetting(const Settings& config, const char* name, bool (*wellFormed)(std::string_view)) {
    std::string id = config.Get(name, "");
    // An empty id, which is also the fallback given to Get, passes without a warning. The log line
    // names the setting and leaves its value out.
    if (!id.empty() && !wellFormed(id))
        Log::WarningF("Ad id setting \"{}\" is not in its network's form", name);
    return id;
}

// Interstitial and banner requests.
adsdk::AdLoadRequest SimulatorAndTestDevice() {
    // The reward video request does not use this helper: it adds the test device alone, without
    // the simulator.
    adsdk::AdLoadRequest r;
    r.AddTestDevice(adsdk::AdLoadRequest::kSimulatorDeviceId).AddTestDevice(MyConstant::testIdDevice);
    return r;
}

// Runs a handler of the manager only while the manager lives.
template <class F>
auto While(ShowAdsManager* manager, F handler) {
    // The lambda holds a Ref instead of a raw pointer and looks it up at each event, because the
    // ad objects raise events on their own schedule and the reward video is not owned by the
    // manager. Once the manager is gone the event is dropped. Whatever arguments the event carries
    // are passed on, so one helper serves handlers with and without a parameter.
    return [self = Ref<ShowAdsManager>(manager), handler](auto&&... args) {
        if (ShowAdsManager* m = self.Get()) (m->*handler)(args...);
    };
}

}  // namespace

// Awake hands this to ClaimPersistentInstance, and Start compares it with its own object to tell
// the surviving manager from a duplicate.
Ref<ShowAdsManager> ShowAdsManager::instance;

ShowAdsManager::ShowAdsManager() {
    // The ids are the manager's own, given when it is made, not scene settings.
    if (Engine* e = Engine::TryCurrent()) {
        // Without a current engine this block is skipped and the ids stay empty strings.
        const Settings& config = e->Config();
        appID = IdSetting(config, kAppIdSetting, IsAdmobAppId);
        idAdMobInterstitial = IdSetting(config, kInterstitialIdSetting, IsAdmobUnitId);
        idAdMobBanner = IdSetting(config, kBannerIdSetting, IsAdmobUnitId);
        AdmobIDVideo = IdSetting(config, kRewardedIdSetting, IsAdmobUnitId);
        tesselAdsID = IdSetting(config, kGameIdSetting, IsVideoNetworkGameId);
    }
}

// Defined here because the header only forward-declares PopupAd and BannerStrip, and unique_ptr
// needs the complete types to delete them.
ShowAdsManager::~ShowAdsManager() = default;

// The show methods pass these two names to Invoke as strings, so renaming either method means
// changing its entry here and those calls together.
const MethodTable& ShowAdsManager::Methods() const {
    static const auto table = MethodTable::Of<ShowAdsManager>({
        {"LoadFullAdmob", &ShowAdsManager::LoadFullAdmob},
        {"RequestRewardBasedVideo", &ShowAdsManager::RequestRewardBasedVideo},
    });
    return table;
}

// Must come before Start, which relies on the instance having been settled.
void ShowAdsManager::Awake() {
    ClaimPersistentInstance(instance, *this);
}

void ShowAdsManager::Start() {
    // A duplicate is on its way out: it must not request ads or attach a second set of handlers.
    if (instance.Get() != this) return;
    RequestRewardBasedVideo();
    LoadFullAdmob();
    // No video is requested from the second network in this class; the show methods ask IsReady
    // when they need one.
    VideoNetwork::Initialize(tesselAdsID, false);
}

// Runs once from Start and again from the timer set in ShowVideoReward, each time loading into the
// object that RewardVideo::Instance gives.
void ShowAdsManager::RequestRewardBasedVideo() {
    rewardBasedVideo = Ref<adsdk::RewardVideo>(adsdk::RewardVideo::Instance());
    auto& events = rewardBasedVideo->events();
    // The flag keeps reloads from adding listeners again to the shared reward video. Without it,
    // after two reloads each event would be handled three times.
    if (!rewardHandlersAttached) {
        rewardHandlersAttached = true;
        events.loaded.AddListener(While(this, &ShowAdsManager::HandleRewardBasedVideoLoaded));
        events.failedToLoad.AddListener(While(this, &ShowAdsManager::HandleRewardBasedVideoFailedToLoad));
        events.opened.AddListener(While(this, &ShowAdsManager::HandleRewardBasedVideoOpened));
        events.started.AddListener(While(this, &ShowAdsManager::HandleRewardBasedVideoStarted));
        events.rewarded.AddListener(While(this, &ShowAdsManager::HandleRewardBasedVideoRewarded));
        events.closed.AddListener(While(this, &ShowAdsManager::HandleRewardBasedVideoClosed));
        events.leftApplication.AddListener(
            While(this, &ShowAdsManager::HandleRewardBasedVideoLeftApplication));
    }
    adsdk::AdLoadRequest request;
    request.AddTestDevice(MyConstant::testIdDevice);
    rewardBasedVideo->Load(request, AdmobIDVideo);
}

void ShowAdsManager::LoadFullAdmob() {
    // Each load makes a new interstitial, and the assignment destroys the previous one. The
    // listeners belong to the new object, so they are attached on each call and need no flag like
    // the reward video's.
    interstitial = std::make_unique<adsdk::PopupAd>(idAdMobInterstitial);
    auto& events = interstitial->events();
    events.loaded.AddListener(While(this, &ShowAdsManager::HandleInterstitialLoaded));
    events.failedToLoad.AddListener(While(this, &ShowAdsManager::HandleInterstitialFailedToLoad));
    events.opening.AddListener(While(this, &ShowAdsManager::HandleInterstitialOpened));
    events.closed.AddListener(While(this, &ShowAdsManager::HandleInterstitialClosed));
    events.leftApplication.AddListener(While(this, &ShowAdsManager::HandleInterstitialLeftApplication));
    // Loading comes last, so the listeners are in place before any result can arrive.
    interstitial->Load(SimulatorAndTestDevice());
}

void ShowAdsManager::ShowFullAdmod() {
    // The pointer is null until LoadFullAdmob has run, and the ad may still be loading or have
    // failed, so both are tested.
    if (interstitial && interstitial->IsLoaded()) {
        interstitial->Show();
    } else if (Engine::Current().Random().Range(0, 2) == 1) {
        // Reached when the draw gives 1. On 0 no ad is shown and just the reload below is queued.
        ShowVideoAd();
    }
    Invoke("LoadFullAdmob", 5);
}

void ShowAdsManager::ShowVideoAd() {
    // When the second network has nothing ready this shows nothing and reports nothing, yet the
    // first network's interstitial is still reloaded below.
    if (VideoNetwork::IsReady()) VideoNetwork::Show();
    Invoke("LoadFullAdmob", 5);
}

// Changes no state, so it can be asked repeatedly. It looks at the same three sources as
// ShowVideoReward, so the order of the tests does not affect the answer.
bool ShowAdsManager::CheckShowVideoReward() {
    if (VideoNetwork::IsReady(zone)) return true;
    if (VideoNetwork::IsReady()) return true;
    // Empty until RequestRewardBasedVideo has run; that counts as no video.
    adsdk::RewardVideo* video = rewardBasedVideo.Get();
    return video && video->IsLoaded();
}

// Starts at most one video. If none of the three sources is ready it returns silently, so callers
// that need to know ask CheckShowVideoReward first.
void ShowAdsManager::ShowVideoReward() {
    // The first network comes first here, unlike in the check.
    if (adsdk::RewardVideo* video = rewardBasedVideo.Get(); video && video->IsLoaded()) {
        video->Show();
    } else if (VideoNetwork::IsReady(zone)) {
        // The named zone is tried before the network's default placement.
        VideoNetwork::Show(zone);
    } else if (VideoNetwork::IsReady()) {
        VideoNetwork::Show();
    }
    // The timer is the path by which a new rewarded video gets requested after start; the events
    // do not request one.
    Invoke("RequestRewardBasedVideo", 10);
}

void ShowAdsManager::ShowBannerAdmod() {
    // A second call replaces the earlier strip, which is destroyed by the assignment.
    bannerView = std::make_unique<adsdk::BannerStrip>(idAdMobBanner, adsdk::BannerSize::Standard,
                                                      adsdk::BannerPosition::Bottom);
    bannerView->Load(SimulatorAndTestDevice());
    // Show is called straight after Load, without waiting for a loaded event; no listeners are
    // attached to the banner.
    bannerView->Show();
}

// Before any banner was made there is nothing to show or hide.
void ShowAdsManager::ShowBanner() {
    if (bannerView) bannerView->Show();
}

void ShowAdsManager::HideBanner() {
    // Hiding keeps the strip, so ShowBanner can bring it back without another load.
    if (bannerView) bannerView->Hide();
}

void ShowAdsManager::HandleRewardBasedVideoLoaded() {
    Log::Info("HandleRewardBasedVideoLoaded event received.");
}

// A failed load is not retried here; the next request comes 10 s after the next ShowVideoReward
// call.
void ShowAdsManager::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
    Log::Info("HandleRewardBasedVideoFailedToLoad: " + message);
}

void ShowAdsManager::HandleRewardBasedVideoOpened() {
    Log::Info("HandleRewardBasedVideoOpened event received");
}
void ShowAdsManager::HandleRewardBasedVideoStarted() {
    Log::Info("HandleRewardBasedVideoStarted event received");
}
// The reward reaches nobody: the unlock happened when the video was started.
void ShowAdsManager::HandleRewardBasedVideoRewarded(const adsdk::VideoReward&) {}
// Closing neither requests the next video nor tells the play screen.
void ShowAdsManager::HandleRewardBasedVideoClosed() {
    Log::Info("HandleRewardBasedVideoClosed event received");
}

void ShowAdsManager::HandleRewardBasedVideoLeftApplication() {
    Log::Info("HandleRewardBasedVideoLeftApplication event received");
}

void ShowAdsManager::HandleInterstitialLoaded() {
    Log::Info("HandleInterstitialLoaded event received.");
}

// There is no retry here either: the next attempt is the LoadFullAdmob queued by ShowFullAdmod or
// ShowVideoAd.
void ShowAdsManager::HandleInterstitialFailedToLoad(const std::string& message) {
    Log::Info("HandleInterstitialFailedToLoad event received with message: " + message);
}

void ShowAdsManager::HandleInterstitialOpened() {
    Log::Info("HandleInterstitialOpened event received");
}
// The closed interstitial is kept until LoadFullAdmob replaces it.
void ShowAdsManager::HandleInterstitialClosed() {
    Log::Info("HandleInterstitialClosed event received");
}
void ShowAdsManager::HandleInterstitialLeftApplication() {
    Log::Info("HandleInterstitialLeftApplication event received");
}

}  // namespace oru::game
