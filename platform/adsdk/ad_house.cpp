// The house: supply from the settings, the queue the poller drains, the card, the second network.
#include "platform/adsdk/ad_house.h"

#include <algorithm>
#include <cmath>

#include "platform/adsdk/banner_strip.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"

namespace oru::adsdk {
namespace {

// Held as a Ref, not a plain pointer, so once the house is destroyed Existing gives null and
// Current builds a new one.
Ref<AdHouse> g_house;

constexpr double kMaxLatencySeconds = 600;
constexpr double kMaxVideoSeconds = 120;
// A placement without fill asks again this often, so turning fill on later makes it ready.
constexpr double kPlacementRetrySeconds = 10;
constexpr std::size_t kActivityKept = 256;

// Finite values are clamped and only NaN or infinity takes the fallback: for a latency setting,
// 900 becomes 600 and -3 becomes 0, but NaN becomes 1. The finite test comes first because clamp
// would let NaN through.
double Within(double v, double lo, double hi, double fallback) {
    return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
}

std::string Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return std::string(s);
}

// Keeps the order of first appearance and drops blanks and repeats: "video, ,rewardedVideo,video"
// gives "video" and "rewardedVideo". The last name has no comma after it; substr then takes the
// rest and the loop ends.
std::vector<std::string> SplitNames(std::string_view list) {
    std::vector<std::string> out;
    while (true) {
        const auto comma = list.find(',');
        std::string name = Trim(list.substr(0, comma));
        if (!name.empty() && std::find(out.begin(), out.end(), name) == out.end())
            out.push_back(std::move(name));
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return out;
}

// Awake reads settings only for the kinds listed here; one left out would keep the AdSupply
// defaults.
constexpr AdKind kKinds[] = {AdKind::Interstitial, AdKind::RewardedVideo, AdKind::Banner, AdKind::Video};

}  // namespace

// Awake builds setting keys from these words, as in "ads.rewarded.fill", so changing one also
// renames its settings.
const char* AdKindName(AdKind kind) {
    switch (kind) {
        case AdKind::Interstitial:
            return "interstitial";
        case AdKind::RewardedVideo:
            return "rewarded";
        case AdKind::Banner:
            return "banner";
        case AdKind::Video:
            return "video";
    }
    return "?";
}

AdHouse::AdHouse() = default;
AdHouse::~AdHouse() = default;

AdHouse* AdHouse::Existing() {
    return g_house.Get();
}

AdHouse& AdHouse::Current() {
    if (AdHouse* h = g_house.Get()) return *h;
    GameObject& o = Engine::Current().PersistentScene().CreateObject("Ad network stand-in");
    AdHouse& h = o.AddComponent<AdHouse>();
    g_house = Ref<AdHouse>(h);
    return h;
}

void AdHouse::Awake() {
    Engine& e = Engine::Current();
    const Settings& config = e.Config();
    for (AdKind k : kKinds) {
        const std::string prefix = std::string("ads.") + AdKindName(k);
        AdSupply s;
        s.fill = config.GetBool(prefix + ".fill", true);
        s.latencySeconds = Within(config.GetDouble(prefix + ".latency", 1.0), 0, kMaxLatencySeconds, 1.0);
        supply_[k] = s;
    }
    auto names = SplitNames(config.Get("ads.video.placements", "video,rewardedVideo"));
    if (names.empty()) names.push_back("video");
    defaultPlacement_ = names.front();
    for (const auto& n : names) {
        placements_[n] = Placement{};
        // An override is stored only when the setting exists. Placements without one go on
        // following the Video supply, including later SetFill calls.
        if (config.Find("ads.placement." + n + ".fill"))
            placementFill_[n] = config.GetBool("ads.placement." + n + ".fill", true);
    }
    videoSeconds_ = Within(config.GetDouble("ads.video.seconds", 5), 0, kMaxVideoSeconds, 5);
    reward_.type = config.Get("ads.reward.type", "reward");
    reward_.amount = Within(config.GetDouble("ads.reward.amount", 1), 0, 1e9, 1);
    creatives_ = LoadAdCreatives(e.Res());
    overlay_.Build(e.PersistentScene());
    // The poller holds a Ref, so a call that comes after the house is gone does nothing.
    pollerId_ = e.AddPoller([self = Ref<AdHouse>(this)] {
        if (AdHouse* h = self.Get()) h->Poll();
    });
}

void AdHouse::OnDestroy() {
    // At shutdown the engine may already be gone, and there is then no poller left to remove.
    if (auto* e = Engine::TryCurrent(); e && pollerId_) e->RemovePoller(pollerId_);
    pollerId_ = 0;
}

void AdHouse::SetFill(AdKind kind, bool fill) {
    supply_[kind].fill = fill;
}

void AdHouse::SetLatency(AdKind kind, double seconds) {
    supply_[kind].latencySeconds = Within(seconds, 0, kMaxLatencySeconds, supply_[kind].latencySeconds);
}

AdSupply AdHouse::Supply(AdKind kind) const {
    auto it = supply_.find(kind);
    return it == supply_.end() ? AdSupply{} : it->second;
}

// The fill is looked up when a preparation falls due, so turning it off does not withdraw a
// placement that is already ready.
void AdHouse::SetPlacementFill(std::string_view placement, bool fill) {
    placementFill_[std::string(placement)] = fill;
}

bool AdHouse::PlacementFill(std::string_view placement) const {
    auto it = placementFill_.find(placement);
    return it != placementFill_.end() ? it->second : Supply(AdKind::Video).fill;
}

void AdHouse::SetVideoSeconds(double seconds) {
    videoSeconds_ = Within(seconds, 0, kMaxVideoSeconds, videoSeconds_);
}

std::vector<AdActivity> AdHouse::ActivityOf(AdKind kind, AdActivity::Action action) const {
    std::vector<AdActivity> out;
    for (const auto& a : activity_)
        if (a.kind == kind && a.action == action) out.push_back(a);
    return out;
}

std::optional<AdKind> AdHouse::ShowingKind() const {
    return overlay_.IsOpen() ? showing_ : std::nullopt;
}

double AdHouse::Now() const {
    return Engine::Current().Time();
}

// Nothing is raised inside this call, even with no delay: outcomes are raised only from Poll. The
// sequence number lets Poll tell outcomes queued before a pass from those queued during it.
void AdHouse::Post(double delaySeconds, std::function<void()> raise) {
    queue_.push(Pending{Now() + std::max(0.0, delaySeconds), seq_++, std::move(raise)});
}

void AdHouse::Record(AdKind kind, AdActivity::Action action, std::string unit,
                     std::vector<std::string> testDevices, std::uint64_t serial) {
    activity_.push_back(AdActivity{kind, action, std::move(unit), std::move(testDevices), serial, Now()});
    while (activity_.size() > kActivityKept) activity_.pop_front();
}

// Full-screen ads and banners take turns from one counter: with three creatives the indexes run 0,
// 1, 2, 0. The refill keeps the modulo from dividing by zero. The result refers into creatives_,
// so it holds only while that list is unchanged.
const AdCreative& AdHouse::NextCreative() {
    if (creatives_.empty()) creatives_.push_back(BuiltInCreative());
    const AdCreative& c = creatives_[nextCreative_ % creatives_.size()];
    ++nextCreative_;
    return c;
}

// When it returns false, none of the callbacks has been used, so the caller must deal with the
// refusal itself.
bool AdHouse::OpenFullScreen(AdKind kind, AdOverlay::Mode mode, std::string_view badge,
                             AdOverlay::Callbacks callbacks) {
    if (!overlay_.IsBuilt()) return false;
    if (overlay_.IsOpen()) {
        Log::WarningF("Ad stand-in: another ad is on screen; the {} ad is not shown", AdKindName(kind));
        return false;
    }
    auto onClose = std::move(callbacks.onClose);
    // The kind is cleared before the caller's handler runs, so that handler already sees no ad
    // showing.
    callbacks.onClose = [this, onClose = std::move(onClose)] {
        showing_.reset();
        if (onClose) onClose();
    };
    showing_ = kind;
    overlay_.Open(NextCreative(), mode, mode == AdOverlay::Mode::Video ? videoSeconds_ : 0, badge, Now(),
                  std::move(callbacks));
    return true;
}

void AdHouse::Poll() {
    const double now = Now();
    // Outcomes queued by this pass wait for the next one, so a chain of events spreads over frames.
    const std::uint64_t limit = seq_;
    while (!queue_.empty()) {
        const Pending& top = queue_.top();
        // If seq_ is 7 when the pass starts and outcome 6 queues number 7 with no delay, 7 >= 7
        // ends the pass and number 7 waits for the next.
        if (top.due > now || top.seq >= limit) break;
        // Copied and popped before the call: the outcome may push to the queue, which could leave
        // the reference to the top entry dangling.
        std::function<void()> raise = top.raise;
        queue_.pop();
        Engine::Current().Guarded("ad event", raise);
    }
    overlay_.Tick(now);
    RefreshBanner();
}

// ---- the second network ----------------------------------------------------------------------------

void AdHouse::InitializeVideo(std::string_view gameId, bool testMode) {
    Record(AdKind::Video, AdActivity::Action::Initialize, std::string(gameId));
    // A repeated call is recorded but changes nothing else, so the test mode of the first call
    // stays in force.
    if (videoInitialized_) return;
    videoInitialized_ = true;
    videoTestMode_ = testMode;
    for (const auto& [name, p] : placements_) PreparePlacement(name, Supply(AdKind::Video).latencySeconds);
}

// Each call makes the placement unready and outdates any earlier preparation: if one queued as
// generation 1 falls due after a second call has set 2, it returns without effect. Names not in
// the configured list are ignored.
void AdHouse::PreparePlacement(const std::string& name, double delaySeconds) {
    auto it = placements_.find(name);
    if (it == placements_.end()) return;
    it->second.ready = false;
    const std::uint64_t generation = ++it->second.generation;
    Post(delaySeconds, [this, name, generation] {
        auto p = placements_.find(name);
        if (p == placements_.end() || p->second.generation != generation) return;
        if (PlacementFill(name))
            p->second.ready = true;
        else
            PreparePlacement(name, kPlacementRetrySeconds);
    });
}

bool AdHouse::PlacementReady(std::string_view name) const {
    if (!videoInitialized_) return false;
    auto it = placements_.find(name);
    return it != placements_.end() && it->second.ready;
}

bool AdHouse::ShowPlacement(std::string_view name) {
    if (!PlacementReady(name)) {
        Log::WarningF("Ad stand-in: video placement \"{}\" is not ready; nothing to show", name);
        return false;
    }
    // The close callback runs after this call has returned, so it needs its own copy of the name,
    // not the caller's view.
    std::string placement(name);
    AdOverlay::Callbacks callbacks;
    // The next video of the placement is prepared once this one is closed.
    callbacks.onClose = [this, placement] {
        PreparePlacement(placement, Supply(AdKind::Video).latencySeconds);
    };
    if (!OpenFullScreen(AdKind::Video, AdOverlay::Mode::Video, videoTestMode_ ? "Test ad" : "Ad",
                        std::move(callbacks)))
        return false;
    // Cleared only once the video has opened; if another ad was in the way, the placement stays
    // ready for a later try. The find succeeds because PlacementReady has just found the same
    // name.
    placements_.find(name)->second.ready = false;
    Record(AdKind::Video, AdActivity::Action::Show, placement);
    return true;
}

// ---- the first network's banner --------------------------------------------------------------------

void AdHouse::SetShownBanner(std::weak_ptr<BannerStripState> banner) {
    shownBanner_ = std::move(banner);
    RefreshBanner();
}

// Runs on each poll, so changes to the strip's flags show up without a call here. A strip that has
// been destroyed counts as unwanted, because the weak pointer then locks to null.
void AdHouse::RefreshBanner() {
    auto s = shownBanner_.lock();
    const bool wanted = s && !s->released && s->loaded && s->visible;
    if (!wanted) {
        if (bannerOnScreen_) overlay_.HideBanner();
        bannerOnScreen_ = 0;
        return;
    }
    // The same strip is not drawn again, which would use up a creative and record a new showing on
    // each poll. Since 0 stands for no banner, a strip's serial must not be 0.
    if (bannerOnScreen_ == s->serial) return;
    overlay_.ShowBanner(NextCreative(), s->position == BannerPosition::Top);
    bannerOnScreen_ = s->serial;
    Record(AdKind::Banner, AdActivity::Action::Show, s->adUnitId, {}, s->serial);
}

}  // namespace oru::adsdk
