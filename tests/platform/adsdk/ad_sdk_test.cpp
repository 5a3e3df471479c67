// The ad stand-ins' calls and events: loads against scripted supply, the frame-loop delivery, shows.
#include <gtest/gtest.h>

#include "platform/adsdk/ad_house.h"
#include "platform/adsdk/banner_strip.h"
#include "platform/adsdk/popup_ad.h"
#include "platform/adsdk/reward_video.h"
#include "platform/adsdk/video_network.h"
#include "platform/engine/ui/widgets.h"
#include "tests/support/test_world.h"

namespace oru::adsdk {
namespace {

using testing::TestWorld;

// Every event of an ad object, as "name" or "name:detail", in arrival order.
struct Trace {
    // Several ads can write into one Trace, which then shows the order of events across all of
    // them.
    std::vector<std::string> seen;
    // The listeners capture this, so the Trace must stay in place and outlive every delivery that
    // can still reach it.
    void Watch(PopupAdEvents& e) {
        e.loaded.AddListener([this] { seen.push_back("loaded"); });
        e.failedToLoad.AddListener([this](const std::string& m) { seen.push_back("failed:" + m); });
        e.opening.AddListener([this] { seen.push_back("opening"); });
        e.closed.AddListener([this] { seen.push_back("closed"); });
        e.leftApplication.AddListener([this] { seen.push_back("left"); });
    }
    void Watch(RewardVideoEvents& e) {
        e.loaded.AddListener([this] { seen.push_back("loaded"); });
        e.failedToLoad.AddListener([this](const std::string& m) { seen.push_back("failed:" + m); });
        e.opened.AddListener([this] { seen.push_back("opened"); });
        e.started.AddListener([this] { seen.push_back("started"); });
        // The amount is cut to a whole number: a reward of 1 with the type "reward" is recorded as
        // "rewarded:reward:1".
        e.rewarded.AddListener([this](const VideoReward& r) {
            seen.push_back("rewarded:" + r.type + ":" + std::to_string(static_cast<int>(r.amount)));
        });
        e.closed.AddListener([this] { seen.push_back("closed"); });
        e.leftApplication.AddListener([this] { seen.push_back("left"); });
    }
    using List = std::vector<std::string>;
};

// Names two test devices, the simulator and an empty id. The empty one is not filtered out; the
// first PopupAd test finds both in the activity record.
AdLoadRequest SimulatorRequest() {
    AdLoadRequest r;
    r.AddTestDevice(AdLoadRequest::kSimulatorDeviceId).AddTestDevice("");
    return r;
}

// The latency of 0.5 seconds falls between two checks: nothing has arrived after 0.45 seconds, and
// the event is there after 0.55. The same object then loads again without fill, which ends in
// failedToLoad and leaves it unloaded.
TEST(PopupAd, LoadsAfterTheLatencyInTheFrameLoopAndReportsNoFill) {
    TestWorld w;
    w.LiveScene();
    AdHouse& house = AdHouse::Current();
    house.SetLatency(AdKind::Interstitial, 0.5);

    PopupAd ad("unit-1");
    Trace t;
    t.Watch(ad.events());
    ad.Load(SimulatorRequest());
    EXPECT_TRUE(t.seen.empty());  // never inside the call
    EXPECT_FALSE(ad.IsLoaded());
    w.Advance(0.45);
    EXPECT_TRUE(t.seen.empty());
    w.Advance(0.1);
    EXPECT_EQ(t.seen, Trace::List{"loaded"});
    EXPECT_TRUE(ad.IsLoaded());

    auto loads = house.ActivityOf(AdKind::Interstitial, AdActivity::Action::Load);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].unit, "unit-1");
    EXPECT_EQ(loads[0].testDevices, (std::vector<std::string>{"SIMULATOR", ""}));
    // The entry carries the serial of the ad object, which ties a record to the ad that made it
    // even when units are equal.
    EXPECT_EQ(loads[0].serial, ad.serial());

    house.SetFill(AdKind::Interstitial, false);
    ad.Load(SimulatorRequest());  // a new load drops the loaded ad
    EXPECT_FALSE(ad.IsLoaded());
    w.Advance(0.6);
    EXPECT_EQ(t.seen, (Trace::List{"loaded", "failed:No fill"}));
    EXPECT_FALSE(ad.IsLoaded());
}

// With a latency of one second, the first load would answer at 1.0 and the second, started at 0.5,
// at 1.5. Nothing has arrived at 1.1, so the first answer was dropped, and at 1.6 there is exactly
// one "loaded".
TEST(PopupAd, ALoadUnderWayIsReplacedByTheNextAndALetGoObjectStillReports) {
    TestWorld w;
    w.LiveScene();
    Trace t;
    auto ad = std::make_unique<PopupAd>("u");
    t.Watch(ad->events());
    ad->Load(SimulatorRequest());
    w.Advance(0.5);
    ad->Load(SimulatorRequest());
    w.Advance(0.6);
    EXPECT_TRUE(t.seen.empty());  // the first load was replaced
    w.Advance(0.5);
    EXPECT_EQ(t.seen, Trace::List{"loaded"});

    auto second = std::make_unique<PopupAd>("u");
    t.Watch(second->events());
    second->Load(SimulatorRequest());
    // The pending answer does not depend on the PopupAd itself: listeners added to its events
    // still hear "loaded" after the object is destroyed.
    second.reset();
    w.Advance(1.1);
    EXPECT_EQ(t.seen, (Trace::List{"loaded", "loaded"}));
}

// Show() and the buttons change the card at once, but the events they cause wait for the next
// frame. The trace is therefore checked both before and after a Step().
TEST(PopupAd, ShowOpensTheCardAndItsButtonsRaiseTheirEventsOnTheNextFrame) {
    TestWorld w;
    w.LiveScene();
    AdHouse& house = AdHouse::Current();
    auto ad = std::make_unique<PopupAd>("u");
    Trace t;
    t.Watch(ad->events());
    ad->Show();  // not loaded: nothing
    EXPECT_FALSE(house.IsShowing());
    EXPECT_TRUE(w.log().ContainsPart("shown before it loaded"));
    ad->Load(SimulatorRequest());
    w.Advance(1.1);
    ad->Show();
    EXPECT_TRUE(house.IsShowing());
    EXPECT_EQ(house.ShowingKind(), AdKind::Interstitial);
    EXPECT_FALSE(ad->IsLoaded());  // an ad shows once
    EXPECT_EQ(t.seen, Trace::List{"loaded"});
    w.Step();
    EXPECT_EQ(t.seen, (Trace::List{"loaded", "opening"}));

    // The call to action does something visible: the player follows it and is back in the game.
    ASSERT_NE(house.ActionButton(), nullptr);
    ad.reset();  // the card outlives the object that opened it
    house.ActionButton()->Click();
    EXPECT_FALSE(house.IsShowing());
    // Once the card is down the house hands out no button, so fetch the pointer again for each
    // card instead of keeping it across a click.
    EXPECT_EQ(house.CloseButton(), nullptr);
    EXPECT_EQ(t.seen.size(), 2u);
    w.Step();
    // One click on the action button raises two events, and leaving the application comes before
    // closing.
    EXPECT_EQ(t.seen, (Trace::List{"loaded", "opening", "left", "closed"}));
    EXPECT_EQ(house.ActivityOf(AdKind::Interstitial, AdActivity::Action::Show).size(), 1u);
}

// Both ads load side by side, but only one can be on screen. A refused Show() does not use up the
// ad: b keeps its load and can be shown once a has been closed.
TEST(PopupAd, ASecondFullScreenAdWaitsItsTurnAndStaysLoaded) {
    TestWorld w;
    w.LiveScene();
    AdHouse& house = AdHouse::Current();
    PopupAd a("a"), b("b");
    a.Load(SimulatorRequest());
    b.Load(SimulatorRequest());
    w.Advance(1.1);
    a.Show();
    b.Show();
    EXPECT_TRUE(b.IsLoaded());
    EXPECT_TRUE(w.log().ContainsPart("another ad is on screen"));
    // No frame runs between this click and the next Show(), so the click alone must free the
    // screen.
    house.CloseButton()->Click();
    b.Show();
    EXPECT_TRUE(house.IsShowing());
    EXPECT_FALSE(b.IsLoaded());
}

// Plays one video of three seconds from load to close. The countdown rounds up: after two steps
// and 1.5 seconds a little under 1.5 seconds remain, and the text says 2. Another 1.6 seconds take
// the total past 3, which brings the thanks, the reward and the close button.
TEST(RewardVideo, OneObjectPerEngineThatPlaysACountdownRewardsAndCloses) {
    TestWorld w;
    w.LiveScene();
    AdHouse& house = AdHouse::Current();
    house.SetVideoSeconds(3);
    RewardVideo& v = RewardVideo::Instance();
    // Both calls give the same address, so the listeners and the loaded state belong to one shared
    // object.
    EXPECT_EQ(&v, &RewardVideo::Instance());
    Trace t;
    t.Watch(v.events());
    AdLoadRequest request;
    request.AddTestDevice("");
    v.Load(request, "video-unit");
    w.Advance(1.1);
    ASSERT_TRUE(v.IsLoaded());
    auto loads = house.ActivityOf(AdKind::RewardedVideo, AdActivity::Action::Load);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].unit, "video-unit");
    EXPECT_EQ(loads[0].testDevices, std::vector<std::string>{""});

    v.Show();
    EXPECT_FALSE(v.IsLoaded());
    EXPECT_EQ(house.ShowingKind(), AdKind::RewardedVideo);
    EXPECT_EQ(house.CountdownText(), "Video ends in 3");
    EXPECT_EQ(house.CloseButton(), nullptr);  // no way out before the end
    // The opened and started events arrive on separate frames, so each needs its own Step().
    w.Step();
    EXPECT_EQ(t.seen, (Trace::List{"loaded", "opened"}));
    w.Step();
    EXPECT_EQ(t.seen, (Trace::List{"loaded", "opened", "started"}));
    w.Advance(1.5);
    EXPECT_EQ(house.CountdownText(), "Video ends in 2");
    EXPECT_EQ(house.CloseButton(), nullptr);
    w.Advance(1.6);
    EXPECT_EQ(house.CountdownText(), "Thanks for watching!");
    ASSERT_NE(house.CloseButton(), nullptr);
    // The reward is due when the countdown ends, not when the window is closed; closing raises its
    // own event later.
    EXPECT_EQ(t.seen.back(), "rewarded:reward:1");
    house.CloseButton()->Click();
    w.Step();
    EXPECT_EQ(t.seen.back(), "closed");
    // These are loaded, opened, started, rewarded and closed, so no event came twice.
    EXPECT_EQ(t.seen.size(), 5u);
}

// Neither the loaded video nor the listener may survive a restart. The second engine loads a video
// as well, yet the counter stays at 1, which shows that the old listener is no longer called.
TEST(RewardVideo, ANewEngineStartsFromACleanHouse) {
    TestWorld w;
    w.LiveScene();
    RewardVideo& v = RewardVideo::Instance();
    int loaded = 0;
    v.events().loaded.AddListener([&] { ++loaded; });
    v.Load(AdLoadRequest{}, "u");
    w.Advance(1.1);
    EXPECT_TRUE(v.IsLoaded());
    w.Restart();
    w.LiveScene();
    // The object is asked for again after the restart, and the earlier reference v is not used
    // past that point.
    RewardVideo& fresh = RewardVideo::Instance();
    EXPECT_FALSE(fresh.IsLoaded());
    EXPECT_EQ(fresh.events().loaded.Count(), 0u);
    fresh.Load(AdLoadRequest{}, "u");
    w.Advance(1.1);
    EXPECT_EQ(loaded, 1);
}

// Follows placements through preparing, ready, shown and preparing again. There are no events
// here, so the test polls IsReady(). Without an argument, IsReady() and Show() mean the default
// placement, "video".
TEST(VideoNetwork, PlacementsGetReadyAfterInitialisingAndPrepareAgainAfterAShow) {
    TestWorld w;
    w.LiveScene();
    AdHouse& house = AdHouse::Current();
    // Set before Initialize(), so that the first request of this placement already finds no fill.
    house.SetPlacementFill("rewardedVideo", false);
    EXPECT_EQ(VideoNetwork::DefaultPlacement(), "video");
    EXPECT_FALSE(VideoNetwork::IsInitialized());
    w.Advance(2);
    EXPECT_FALSE(VideoNetwork::IsReady());  // nothing before initialising
    VideoNetwork::Initialize("1234567", false);
    EXPECT_FALSE(VideoNetwork::IsReady());
    w.Advance(1.1);
    EXPECT_TRUE(VideoNetwork::IsReady());
    EXPECT_TRUE(VideoNetwork::IsReady("video"));
    EXPECT_FALSE(VideoNetwork::IsReady("rewardedVideo"));
    EXPECT_FALSE(VideoNetwork::IsReady("elsewhere"));

    VideoNetwork::Show("rewardedVideo");  // not ready: nothing
    EXPECT_FALSE(house.IsShowing());
    VideoNetwork::Show();
    EXPECT_EQ(house.ShowingKind(), AdKind::Video);
    EXPECT_FALSE(VideoNetwork::IsReady());
    // The video has to play to its end first, as the close button is needed on the next line.
    w.Advance(house.VideoSeconds() + 0.1);
    house.CloseButton()->Click();
    // The placement prepares itself again without any call: it is not ready 0.9 seconds after the
    // close, but it is after 1.1.
    w.Advance(0.9);
    EXPECT_FALSE(VideoNetwork::IsReady());
    w.Advance(0.2);
    EXPECT_TRUE(VideoNetwork::IsReady());

    // A placement without fill asks again, so fill that comes later makes it ready.
    house.SetPlacementFill("rewardedVideo", true);
    // The wait is long enough to take in both the placement's next attempt and the latency of its
    // answer.
    w.Advance(10.1);
    EXPECT_TRUE(VideoNetwork::IsReady("rewardedVideo"));
    auto shows = house.ActivityOf(AdKind::Video, AdActivity::Action::Show);
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_EQ(shows[0].unit, "video");
}

// A Show() made before the load finishes is remembered, and the strip appears when the ad arrives.
// After that Hide() and Show() work at once and need no new load, and destroying the object takes
// the strip away by the next frame.
TEST(BannerStrip, ShowsOnceLoadedHidesAndLeavesWithItsObject) {
    TestWorld w;
    w.LiveScene();
    AdHouse& house = AdHouse::Current();
    auto banner = std::make_unique<BannerStrip>("", BannerSize::Standard, BannerPosition::Bottom);
    int loaded = 0;
    banner->events().loaded.AddListener([&] { ++loaded; });
    banner->Load(SimulatorRequest());
    banner->Show();
    EXPECT_FALSE(house.IsBannerShown());
    w.Advance(1.1);
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(house.IsBannerShown());
    // A house banner leads nowhere, so it is not drawn as a button.
    const GameObject* strip = GameObject::Find("Ad banner strip");
    ASSERT_NE(strip, nullptr);
    EXPECT_FALSE(strip->GetComponent<Button>());
    banner->Hide();
    EXPECT_FALSE(house.IsBannerShown());
    banner->Show();
    EXPECT_TRUE(house.IsBannerShown());
    banner.reset();
    w.Step();
    EXPECT_FALSE(house.IsBannerShown());

    // Without fill the remembered Show() has nothing to draw: the failure is reported and the
    // strip stays hidden.
    house.SetFill(AdKind::Banner, false);
    BannerStrip empty("", BannerSize::Standard, BannerPosition::Top);
    std::string failure;
    empty.events().failedToLoad.AddListener([&](const std::string& m) { failure = m; });
    empty.Load(SimulatorRequest());
    empty.Show();
    w.Advance(1.1);
    EXPECT_EQ(failure, "No fill");
    EXPECT_FALSE(house.IsBannerShown());
}

// The settings are written first and the engine restarted, so that a new house picks them up. A
// latency of -4 becomes 0, "soon" falls back to 1 second, and a video length of 1e9 is capped at
// 120. The placement list is trimmed, and its first entry becomes the default placement.
TEST(AdHouse, SupplyComesFromTheSettingsAndBadValuesFallBack) {
    TestWorld w;
    w.settings.Set("ads.interstitial.fill", "off");
    w.settings.Set("ads.interstitial.latency", "-4");
    w.settings.Set("ads.rewarded.latency", "soon");
    w.settings.Set("ads.video.latency", "2.5");
    w.settings.Set("ads.video.placements", " first , second,first,");
    w.settings.Set("ads.placement.second.fill", "no");
    w.settings.Set("ads.video.seconds", "1e9");
    w.Restart();
    w.LiveScene();
    AdHouse& house = AdHouse::Current();
    EXPECT_FALSE(house.Supply(AdKind::Interstitial).fill);
    EXPECT_EQ(house.Supply(AdKind::Interstitial).latencySeconds, 0);
    EXPECT_EQ(house.Supply(AdKind::RewardedVideo).latencySeconds, 1.0);
    EXPECT_TRUE(house.Supply(AdKind::Banner).fill);
    EXPECT_EQ(house.Supply(AdKind::Video).latencySeconds, 2.5);
    EXPECT_EQ(VideoNetwork::DefaultPlacement(), "first");
    EXPECT_FALSE(house.PlacementFill("second"));
    EXPECT_TRUE(house.PlacementFill("first"));
    EXPECT_EQ(house.VideoSeconds(), 120);
    // NaN compares false with every bound, so a plain range check could let it through. The setter
    // puts the default of 1 second in its place.
    house.SetLatency(AdKind::Banner, std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(house.Supply(AdKind::Banner).latencySeconds, 1.0);

    // Latency 0 still answers in the frame loop, not inside the call.
    PopupAd ad("u");
    bool failed = false;
    // The settings above leave interstitials with no fill and a latency of 0, so the answer to
    // wait for is a failure and a single frame is enough.
    ad.events().failedToLoad.AddListener([&](const std::string&) { failed = true; });
    ad.Load(AdLoadRequest{});
    EXPECT_FALSE(failed);
    w.Step();
    EXPECT_TRUE(failed);
}

// The record is bounded: 300 loads leave 256 entries. Tests that count activity must stay below
// that number to see everything they did.
TEST(AdHouse, TheActivityRecordKeepsTheLatestEntriesOnly) {
    TestWorld w;
    w.LiveScene();
    PopupAd ad("u");
    for (int i = 0; i < 300; ++i) ad.Load(AdLoadRequest{});
    EXPECT_EQ(AdHouse::Current().Activity().size(), 256u);
    // Each load replaced the one before it, and once the latency has passed nothing may be left
    // waiting for delivery.
    w.Advance(1.1);
    EXPECT_EQ(AdHouse::Current().PendingEvents(), 0u);
}

}  // namespace
}  // namespace oru::adsdk
