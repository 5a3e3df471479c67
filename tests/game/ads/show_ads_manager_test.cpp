// The ad manager: start-up requests, the shop and unlock paths with their timers, handler log lines,
// the singleton rule.
#include "game/ads/show_ads_manager.h"

#include <gtest/gtest.h>

#include "game/ads/ad_ids.h"
#include "platform/adsdk/ad_house.h"
#include "platform/adsdk/video_network.h"
#include "platform/engine/engine.h"
#include "platform/engine/ui/widgets.h"
#include "tests/support/test_world.h"

namespace oru::game {
namespace {

using adsdk::AdActivity;
using adsdk::AdHouse;
using adsdk::AdKind;
using testing::TestWorld;
using Action = AdActivity::Action;

// Runs the ad manager against ad networks whose supply is scripted, and checks the requests,
// shows, timers and log lines that result. AdsWorld writes the ids into the settings, restarts the
// world, scripts the supply, adds the manager and lets its first loads finish, so a test begins
// with the start-up activity already recorded. A test then calls the manager or clicks the ad's
// buttons, advances the world's time, and reads the house's activity list, the log and the pending
// timer count. Tests that need another start, such as two scenes or a malformed id, build a
// TestWorld themselves.
constexpr const char* kRewardedUnit = "ca-app-pub-1234567890123456/2222222222";
constexpr const char* kInterstitialUnit = "ca-app-pub-1234567890123456/1111111111";
constexpr const char* kGameId = "3456789";

// What the networks will have ready once their first loads are through.
struct Supply {
    bool interstitial = true;
    bool rewarded = true;
    bool zone = true;              // the second network's "rewardedVideo"
    bool defaultPlacement = true;  // the second network's default placement
};

// A world with the manager started against scripted supply, its first loads through.
class AdsWorld {
  public:
    explicit AdsWorld(Supply supply = {}) {
        w.settings.Set(ShowAdsManager::kRewardedIdSetting, kRewardedUnit);
        w.settings.Set(ShowAdsManager::kInterstitialIdSetting, kInterstitialUnit);
        w.settings.Set(ShowAdsManager::kGameIdSetting, kGameId);
        w.Restart();
        w.LiveScene();
        house = &AdHouse::Current();
        // The supply has to be scripted before the manager's first step, because that step already
        // sends the loads.
        house->SetFill(AdKind::Interstitial, supply.interstitial);
        house->SetFill(AdKind::RewardedVideo, supply.rewarded);
        house->SetPlacementFill("rewardedVideo", supply.zone);
        house->SetPlacementFill(adsdk::VideoNetwork::DefaultPlacement(), supply.defaultPlacement);
        manager = &w.engine().ActiveScene()->CreateObject("ShowAdsManager").AddComponent<ShowAdsManager>();
        w.Step();  // Start
        // Long enough for the first loads to answer; tests read their loaded or failed lines right
        // after construction.
        w.Advance(1.1);
    }

    std::size_t Count(AdKind kind, Action action) const { return house->ActivityOf(kind, action).size(); }
    std::size_t Lines(std::string_view text) const {
        std::size_t n = 0;
        // Only whole lines count, so the final full stop matters: the "Loaded" lines have one, the
        // opened and closed lines do not.
        for (const auto& l : w.log().Texts(LogLevel::Info)) n += l == text;
        return n;
    }
    // Seeds the game's random numbers so that the next draw in [0, 2) gives `value`.
    void NextDrawGives(int value) {
        // Tries seeds from 1 upwards on a separate source, then gives the engine the first that
        // fits. The value must be 0 or 1, or the search never ends. The promise covers one draw
        // only, so call this right before the code that draws.
        for (std::uint64_t seed = 1;; ++seed)
            if (RandomSource(seed).Range(0, 2) == value) {
                w.engine().Random().Seed(seed);
                return;
            }
    }

    mutable TestWorld w;
    AdHouse* house = nullptr;
    ShowAdsManager* manager = nullptr;
};

TEST(ShowAdsManager, StartRequestsTheRewardedVideoThenAnInterstitialThenInitialisesTheSecondNetwork) {
    AdsWorld a;
    const auto& activity = a.house->Activity();
    ASSERT_EQ(activity.size(), 3u);
    EXPECT_EQ(activity[0].kind, AdKind::RewardedVideo);
    EXPECT_EQ(activity[0].unit, kRewardedUnit);
    EXPECT_EQ(activity[0].testDevices, std::vector<std::string>{""});
    EXPECT_EQ(activity[1].kind, AdKind::Interstitial);
    EXPECT_EQ(activity[1].unit, kInterstitialUnit);
    EXPECT_EQ(activity[1].testDevices, (std::vector<std::string>{"SIMULATOR", ""}));
    EXPECT_EQ(activity[2].kind, AdKind::Video);
    EXPECT_EQ(activity[2].action, Action::Initialize);
    EXPECT_EQ(activity[2].unit, kGameId);
    // Only the first network's two loads write a line; initialising the second network adds none.
    EXPECT_EQ(a.w.log().Texts(LogLevel::Info),
              (std::vector<std::string>{"HandleRewardBasedVideoLoaded event received.",
                                        "HandleInterstitialLoaded event received."}));
    EXPECT_TRUE(a.w.log().Texts(LogLevel::Warning).empty());
    // Start-up leaves no reload waiting, so any timer that later tests count comes from a show
    // call.
    EXPECT_EQ(a.w.engine().PendingTimerCount(), 0u);
}

TEST(ShowAdsManager, FailedLoadsAreOnlyLoggedWithTheNetworksMessage) {
    AdsWorld a({.interstitial = false, .rewarded = false, .zone = false, .defaultPlacement = false});
    EXPECT_EQ(
        a.w.log().Texts(LogLevel::Info),
        (std::vector<std::string>{"HandleRewardBasedVideoFailedToLoad: No fill",
                                  "HandleInterstitialFailedToLoad event received with message: No fill"}));
    // No retry of its own: nothing more is asked for while nobody shows anything.
    a.w.Advance(60);
    // 60 s is well past both the 5 s and the 10 s reload delays, so a retry timer would have fired
    // by now.
    EXPECT_EQ(a.Count(AdKind::RewardedVideo, Action::Load), 1u);
    EXPECT_EQ(a.Count(AdKind::Interstitial, Action::Load), 1u);
}

// Every readiness combination of the unlock path: what the check answers, what the show plays.
TEST(ShowAdsManager, CheckAndShowOfTheRewardedVideoInEveryReadinessCombination) {
    // Each bit is one source's readiness: 5 is binary 101, so the zone and the rewarded video are
    // ready and the default placement is not. Every round builds its own world, so no show or
    // timer carries over.
    for (int bits = 0; bits < 8; ++bits) {
        const bool zone = bits & 1, defaultReady = bits & 2, rewarded = bits & 4;
        SCOPED_TRACE("zone " + std::to_string(zone) + ", default " + std::to_string(defaultReady) +
                     ", rewarded " + std::to_string(rewarded));
        AdsWorld a(
            {.interstitial = true, .rewarded = rewarded, .zone = zone, .defaultPlacement = defaultReady});
        EXPECT_EQ(a.manager->CheckShowVideoReward(), zone || defaultReady || rewarded);

        a.manager->ShowVideoReward();
        std::optional<AdKind> shown = a.house->ShowingKind();
        auto videoShows = a.house->ActivityOf(AdKind::Video, Action::Show);
        if (rewarded) {
            EXPECT_EQ(shown, AdKind::RewardedVideo);  // the first network first
        } else if (zone || defaultReady) {
            EXPECT_EQ(shown, AdKind::Video);
            ASSERT_EQ(videoShows.size(), 1u);
            // With both placements ready the zone wins; the default placement plays only when the
            // zone is empty.
            EXPECT_EQ(videoShows[0].unit, zone ? "rewardedVideo" : adsdk::VideoNetwork::DefaultPlacement());
        } else {
            EXPECT_EQ(shown, std::nullopt);
        }
        EXPECT_LE(videoShows.size() + a.Count(AdKind::RewardedVideo, Action::Show), 1u);

        // In every case one new rewarded request, 10 s later, with the rewarded test device list.
        EXPECT_TRUE(a.manager->IsInvoking("RequestRewardBasedVideo"));
        EXPECT_EQ(a.w.engine().PendingTimerCount(), 1u);
        // 9.9 s and then 0.2 s more bracket the 10 s timer: still one load before it, two after
        // it.
        a.w.Advance(9.9);
        EXPECT_EQ(a.Count(AdKind::RewardedVideo, Action::Load), 1u);
        a.w.Advance(0.2);
        auto loads = a.house->ActivityOf(AdKind::RewardedVideo, Action::Load);
        ASSERT_EQ(loads.size(), 2u);
        EXPECT_EQ(loads[1].unit, kRewardedUnit);
        EXPECT_EQ(loads[1].testDevices, std::vector<std::string>{""});
        EXPECT_EQ(a.w.engine().PendingTimerCount(), 0u);
    }
}

// Guards against handlers being added again with each request. In that case the three loads would
// write 1 + 2 + 3 = 6 "Loaded" lines instead of 3.
TEST(ShowAdsManager, TheRewardedVideoWritesOneLineAnEventHoweverOftenItWasRequested) {
    AdsWorld a({.interstitial = true, .rewarded = true, .zone = false, .defaultPlacement = false});
    for (int i = 0; i < 2; ++i) {  // two more requests through the 10 s timer (nothing else is ready)
        a.manager->ShowVideoReward();
        if (a.house->IsShowing()) {
            a.w.Advance(a.house->VideoSeconds() + 0.1);
            a.house->CloseButton()->Click();
        }
        // Covers the 10 s reload timer and the roughly one second a load takes, so the next round
        // finds a video ready.
        a.w.Advance(11.1);
    }
    EXPECT_EQ(a.Count(AdKind::RewardedVideo, Action::Load), 3u);
    EXPECT_EQ(a.Lines("HandleRewardBasedVideoLoaded event received."), 3u);
    EXPECT_EQ(a.Lines("HandleRewardBasedVideoOpened event received"), 2u);
    // Leaves only the next show's events in the log, so the list below can be compared exactly.
    a.w.log().Clear();

    ASSERT_TRUE(a.manager->CheckShowVideoReward());
    a.manager->ShowVideoReward();
    a.w.Step(2);
    a.house->ActionButton()->Click();  // followed before its end: the video closes, unrewarded
    a.w.Step();
    const auto before = a.house->Activity().size();
    // The followed video is used up, and its replacement is requested only when the 10 s timer
    // fires.
    EXPECT_FALSE(a.manager->CheckShowVideoReward());
    a.w.Advance(a.house->VideoSeconds() + 0.1);
    EXPECT_EQ(a.w.log().Texts(LogLevel::Info),
              (std::vector<std::string>{"HandleRewardBasedVideoOpened event received",
                                        "HandleRewardBasedVideoStarted event received",
                                        "HandleRewardBasedVideoLeftApplication event received",
                                        "HandleRewardBasedVideoClosed event received"}));
    // Time has passed the point where the video would have ended, yet nothing new was loaded or
    // shown. This holds only while VideoSeconds() + 0.1 stays below the 10 s reload delay.
    EXPECT_EQ(a.house->Activity().size(), before);
}

TEST(ShowAdsManager, ALoadedInterstitialIsShownWithoutADrawAndReloadedOnce) {
    AdsWorld a;
    a.w.engine().Random().Seed(7);
    // A second source with the same seed tells what the engine's first draw must be. The draw
    // after the show matches it only if ShowFullAdmod took none.
    const int firstDraw = RandomSource(7).Range(0, 100);
    a.manager->ShowFullAdmod();
    EXPECT_EQ(a.house->ShowingKind(), AdKind::Interstitial);
    EXPECT_EQ(a.w.engine().Random().Range(0, 100), firstDraw);  // nothing was drawn
    EXPECT_EQ(a.w.engine().PendingTimerCount(), 1u);

    a.w.Step();
    a.house->ActionButton()->Click();  // closes the ad as well
    EXPECT_FALSE(a.house->IsShowing());
    a.w.Step();
    EXPECT_EQ(a.Lines("HandleInterstitialOpened event received"), 1u);
    EXPECT_EQ(a.Lines("HandleInterstitialLeftApplication event received"), 1u);
    EXPECT_EQ(a.Lines("HandleInterstitialClosed event received"), 1u);

    // Still short of the 5 s reload, so the count stays at 1; the next 0.2 s reaches it.
    a.w.Advance(4.8);
    EXPECT_EQ(a.Count(AdKind::Interstitial, Action::Load), 1u);
    a.w.Advance(0.2);
    EXPECT_EQ(a.Count(AdKind::Interstitial, Action::Load), 2u);
    a.w.Advance(1.1);
    EXPECT_EQ(a.Lines("HandleInterstitialLoaded event received."), 2u);
    EXPECT_EQ(a.w.engine().PendingTimerCount(), 0u);
}

// Without a loaded interstitial: a draw of 0 shows nothing; a draw of 1 tries the second network's
// default placement and starts a second reload timer.
TEST(ShowAdsManager, TheFallbackDrawBothWays) {
    struct Case {
        int draw;
        bool defaultReady;
        bool videoShown;
        std::size_t reloads;
    };
    // The last case separates the causes: no video is shown, yet there are two timers, so the
    // second timer follows from the draw and not from a successful show.
    for (const Case c : {Case{0, true, false, 1}, Case{1, true, true, 2}, Case{1, false, false, 2}}) {
        SCOPED_TRACE("draw " + std::to_string(c.draw) + ", default ready " + std::to_string(c.defaultReady));
        AdsWorld a(
            {.interstitial = false, .rewarded = true, .zone = true, .defaultPlacement = c.defaultReady});
        a.NextDrawGives(c.draw);
        a.manager->ShowFullAdmod();
        EXPECT_EQ(a.house->ShowingKind(), c.videoShown ? std::optional(AdKind::Video) : std::nullopt);
        if (c.videoShown) {
            EXPECT_EQ(a.house->ActivityOf(AdKind::Video, Action::Show)[0].unit,
                      adsdk::VideoNetwork::DefaultPlacement());
        }
        EXPECT_EQ(a.w.engine().PendingTimerCount(), c.reloads);
        a.w.Advance(5.05);
        // The one start-up load plus one for each timer: a draw of 1 gives 1 + 2 = 3.
        EXPECT_EQ(a.Count(AdKind::Interstitial, Action::Load), 1 + c.reloads);
        EXPECT_EQ(a.w.engine().PendingTimerCount(), 0u);
    }
}

TEST(ShowAdsManager, ShopOpeningsWithinFiveSecondsEachReloadAndTheLastInterstitialMadeIsKept) {
    AdsWorld a({.interstitial = false});
    // A draw of 0 keeps each opening to a single reload timer, and each opening uses up its draw,
    // so the seed is set again before the second.
    a.NextDrawGives(0);
    a.manager->ShowFullAdmod();
    a.w.Advance(2);
    a.NextDrawGives(0);
    a.manager->ShowFullAdmod();
    a.house->SetFill(AdKind::Interstitial, true);
    // The timers are due 5 s and 2 + 5 = 7 s after the first opening. This wait ends at 8.5 s,
    // which also leaves time for the second load to answer.
    a.w.Advance(6.5);
    auto loads = a.house->ActivityOf(AdKind::Interstitial, Action::Load);
    // The start-up load, which found no fill, and the two reloads, which found the supply switched
    // on.
    ASSERT_EQ(loads.size(), 3u);
    EXPECT_NE(loads[1].serial, loads[2].serial);
    EXPECT_EQ(a.Lines("HandleInterstitialLoaded event received."), 2u);  // each new one reports
    a.manager->ShowFullAdmod();
    auto shows = a.house->ActivityOf(AdKind::Interstitial, Action::Show);
    ASSERT_EQ(shows.size(), 1u);
    // Both reloads brought an ad, but the one from the later request is shown.
    EXPECT_EQ(shows[0].serial, loads[2].serial);
}

TEST(ShowAdsManager, ASecondManagerInALaterSceneDestroysItselfAndRequestsNothing) {
    TestWorld w;
    w.engine().RegisterScene("Start", [](SceneBuild& b) {
        auto& m = b.scene().CreateObject("ShowAdsManager").AddComponent<ShowAdsManager>();
        // Set only on the first scene's manager, so the check on the survivor can tell which
        // object it is.
        m.showBannerAdmob = true;
    });
    w.engine().RegisterScene("Later", [](SceneBuild& b) {
        b.scene().CreateObject("ShowAdsManager").AddComponent<ShowAdsManager>();
    });
    ASSERT_TRUE(w.engine().LoadScene("Start"));
    w.Step();
    ShowAdsManager* first = ShowAdsManager::instance.Get();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(w.engine().LoadScene("Later"));
    w.Step();
    // Gives loads time to answer, so that requests from a second manager would show up in the
    // counts below.
    w.Advance(1.1);
    EXPECT_EQ(ShowAdsManager::instance.Get(), first);
    EXPECT_TRUE(first->showBannerAdmob);
    // A persistent scene is what lets the first manager outlive the change to "Later".
    EXPECT_TRUE(first->gameObject().scene()->IsPersistent());
    int managers = 0;
    // Looks at the root objects of every open scene, the persistent one included, and adds 1 for
    // each that carries a manager.
    for (Scene* s : w.engine().OpenScenes())
        for (const auto& r : s->roots()) managers += r->GetComponent<ShowAdsManager>() != nullptr;
    EXPECT_EQ(managers, 1);
    AdHouse& house = AdHouse::Current();
    EXPECT_EQ(house.ActivityOf(AdKind::RewardedVideo, Action::Load).size(), 1u);
    EXPECT_EQ(house.ActivityOf(AdKind::Interstitial, Action::Load).size(), 1u);
    std::size_t loadedLines = 0;
    for (const auto& l : w.log().Texts(LogLevel::Info))
        loadedLines += l == "HandleRewardBasedVideoLoaded event received.";
    // A second line here would mean that the discarded manager had left a handler of its own
    // behind.
    EXPECT_EQ(loadedLines, 1u);
}

TEST(ShowAdsManager, BannerOperations) {
    AdsWorld a;
    a.manager->ShowBanner();  // no banner yet: nothing
    a.manager->HideBanner();
    EXPECT_FALSE(a.house->IsBannerShown());
    a.manager->ShowBannerAdmod();
    auto loads = a.house->ActivityOf(AdKind::Banner, Action::Load);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].unit, "");  // the banner ad-unit id is empty unless set
    EXPECT_EQ(loads[0].testDevices, (std::vector<std::string>{"SIMULATOR", ""}));
    // The banner appears by itself once its load is through; ShowBanner is needed only after
    // HideBanner.
    a.w.Advance(1.1);
    EXPECT_TRUE(a.house->IsBannerShown());
    a.manager->HideBanner();
    EXPECT_FALSE(a.house->IsBannerShown());
    a.manager->ShowBanner();
    // No time passes between hiding and showing, so the banner comes back without waiting for a
    // load.
    EXPECT_TRUE(a.house->IsBannerShown());
}

TEST(AdIds, TheNetworksForms) {
    EXPECT_TRUE(IsAdmobAppId("ca-app-pub-1234567890123456~1234567890"));
    EXPECT_TRUE(IsAdmobUnitId("ca-app-pub-1234567890123456/1234567890"));
    // Only the separator differs from the accepted unit id: app ids take "~", unit ids "/".
    EXPECT_FALSE(IsAdmobUnitId("ca-app-pub-1234567890123456~1234567890"));
    // Has 15 digits after "ca-app-pub-" where the accepted ids have 16.
    EXPECT_FALSE(IsAdmobAppId("ca-app-pub-123456789012345~1234567890"));
    EXPECT_FALSE(IsAdmobUnitId("ca-app-pub-1234567890123456/123456789a"));
    EXPECT_FALSE(IsAdmobUnitId("pub-1234567890123456/1234567890"));
    EXPECT_TRUE(IsVideoNetworkGameId("1234567"));
    // Six digits are refused, while the seven above pass.
    EXPECT_FALSE(IsVideoNetworkGameId("123456"));
    EXPECT_FALSE(IsVideoNetworkGameId("12345a7"));

    TestWorld w;
    w.settings.Set(ShowAdsManager::kInterstitialIdSetting, "not-an-id");
    w.Restart();
    w.LiveScene().CreateObject("ShowAdsManager").AddComponent<ShowAdsManager>();
    // No step has run since the manager was added, so the warning does not wait for its first
    // frame. It names the setting's key, not the bad value.
    EXPECT_TRUE(w.log().Contains("Ad id setting \"admob.interstitial_id\" is not in its network's form"));
}

}  // namespace
}  // namespace oru::game
