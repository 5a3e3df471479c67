// The app's one ad component: interstitials and rewarded video of the first network, videos of the
// second, requested at start, shown when the play screen asks, and requested again on timers.
#pragma once

#include <memory>
#include <string>

#include "platform/adsdk/ad_types.h"
#include "platform/engine/component.h"

namespace oru::adsdk {
class BannerStrip;
class PopupAd;
class RewardVideo;
}  // namespace oru::adsdk

namespace oru::game {

class ShowAdsManager : public Behaviour {
  public:
    ShowAdsManager();
    ~ShowAdsManager() override;

    static Ref<ShowAdsManager> instance;

    // Scene settings that nothing reads.
    bool completeShowAdStartapp = false;
    bool isRealyShowTesselAd = false;
    bool isRealyShowStartappVideo = false;
    bool showBannerAdmob = false;

    void Awake() override;
    void Start() override;

    void LoadFullAdmob();
    // Shop panels: the interstitial if loaded, else on one draw in two the second network's video;
    // the interstitial is loaded again 5 s later in every case.
    void ShowFullAdmod();
    void ShowVideoAd();
    // Unlock buttons: whether any rewarded video can be shown now.
    bool CheckShowVideoReward();
    // Shows the first rewarded video available; a new one is requested 10 s later in every case.
    void ShowVideoReward();
    // Offered for scene controls; nothing in the app shows a banner.
    void ShowBannerAdmod();
    void ShowBanner();
    void HideBanner();

    // First-network events: each writes one log line and touches no state.
    void HandleRewardBasedVideoLoaded();
    void HandleRewardBasedVideoFailedToLoad(const std::string& message);
    void HandleRewardBasedVideoOpened();
    void HandleRewardBasedVideoStarted();
    void HandleRewardBasedVideoRewarded(const adsdk::VideoReward& reward);
    void HandleRewardBasedVideoClosed();
    void HandleRewardBasedVideoLeftApplication();
    void HandleInterstitialLoaded();
    void HandleInterstitialFailedToLoad(const std::string& message);
    void HandleInterstitialOpened();
    void HandleInterstitialClosed();
    void HandleInterstitialLeftApplication();

    // Settings holding the ids (environment ORU_ADMOB_APP_ID and so on, or the settings file).
    static constexpr const char* kAppIdSetting = "admob.app_id";
    static constexpr const char* kInterstitialIdSetting = "admob.interstitial_id";
    static constexpr const char* kBannerIdSetting = "admob.banner_id";
    static constexpr const char* kRewardedIdSetting = "admob.rewarded_id";
    static constexpr const char* kGameIdSetting = "videoads.game_id";

  protected:
    const MethodTable& Methods() const override;

  private:
    void RequestRewardBasedVideo();

    std::unique_ptr<adsdk::PopupAd> interstitial;
    std::unique_ptr<adsdk::BannerStrip> bannerView;
    Ref<adsdk::RewardVideo> rewardBasedVideo;
    std::string appID;
    std::string idAdMobInterstitial;
    std::string idAdMobBanner;
    std::string AdmobIDVideo;
    std::string tesselAdsID;
    std::string zone = "rewardedVideo";
    bool rewardHandlersAttached = false;
};

}  // namespace oru::game
