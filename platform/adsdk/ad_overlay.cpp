// Building and driving the ad card: backdrop, creative, countdown and progress, close and action.
#include "platform/adsdk/ad_overlay.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/widgets.h"

namespace oru::adsdk {
namespace {

Text& AddLabel(GameObject& o, float size, bool bold, Text::Align align) {
    auto& t = o.AddComponent<Text>();
    t.fontSize = size;
    t.bold = bold;
    t.align = align;
    return t;
}

// A rounded pill with a centred label.
GameObject& MakeButton(GameObject& parent, std::string name, std::string label) {
    GameObject& o = parent.CreateChild(std::move(name));
    auto& img = o.AddComponent<Image>();
    img.cornerRadius = 22;
    o.AddComponent<Button>();
    // The label has to be the button's first child, because SetLabel looks for it there when Open
    // fills the card in.
    GameObject& l = o.CreateChild("Label");
    l.rect.SetStretch(0, 0, 0, 0);
    auto& t = AddLabel(l, 20, true, Text::Align::Center);
    t.centerVertically = true;
    t.SetText(std::move(label));
    return o;
}

// Anchored across the card's width, at a fixed band from its top.
void Band(GameObject& o, float top, float height, float inset = 28) {
    // With the anchors spread from 0 to 1 in x and both 0 in y, the x offsets count inward from
    // the card's sides and the y offsets count down from its top. A top of 110 and a height of 110
    // therefore span y 110 to 220, with 28 free on either side.
    o.rect.anchorMin = {0, 0};
    o.rect.anchorMax = {1, 0};
    o.rect.offsetMin = {inset, top};
    o.rect.offsetMax = {-inset, top + height};
}

// A centred text in a band of the card.
GameObject& TextBand(GameObject& card, std::string name, float top, float height, float size, bool bold) {
    GameObject& o = card.CreateChild(std::move(name));
    Band(o, top, height);
    AddLabel(o, size, bold, Text::Align::Center);
    return o;
}

// Anchored at the card's bottom centre.
void BottomCentre(GameObject& o, float fromBottom, float width, float height) {
    // Both anchors sit on the bottom edge, so the y offsets are negative and count up from it. For
    // the action button (40, 240, 52) y runs from -92 to -40 and x from -120 to 120.
    o.rect.anchorMin = o.rect.anchorMax = {0.5f, 1};
    o.rect.offsetMin = {-width / 2, -fromBottom - height};
    o.rect.offsetMax = {width / 2, -fromBottom};
}

// Replaces the alpha outright instead of scaling it, so the alpha the creative's colour came with
// is ignored.
Color Faded(Color c, float alpha) {
    c.a = alpha;
    return c;
}

void SetLabel(GameObject* button, const std::string& text, Color colour) {
    if (!button) return;
    if (GameObject* l = button->GetChild(0))
        if (auto t = l->GetComponent<Text>()) {
            t->SetText(text);
            t->color = colour;
        }
}

}  // namespace

// Makes the objects once and leaves them hidden; Open and ShowBanner fill in the creative's texts
// and colours. The card and the banner have separate roots, so either can be on without the other.
void AdOverlay::Build(Scene& scene) {
    if (IsBuilt()) return;
    GameObject& root = scene.CreateObject("Ad overlay");
    root.AddComponent<Canvas>().sortOrder = kFullScreenSortOrder;
    root.SetActive(false);
    root_ = root;

    // The backdrop must stay the root's first child: no Ref is kept for it, and Open finds it with
    // GetChild(0).
    GameObject& backdrop = root.CreateChild("Ad backdrop");
    backdrop.rect.SetStretch(0, 0, 0, 0);
    backdrop.AddComponent<Image>();

    GameObject& card = root.CreateChild("Ad card");
    card.rect.SetStretch(36, 150, 36, 150);
    auto& cardImage = card.AddComponent<Image>();
    cardImage.cornerRadius = 28;
    cardImage.borderWidth = 3;
    card_ = card;

    GameObject& badge = card.CreateChild("Ad badge");
    badge.rect.SetFixed(24, 18, 160, 26);
    AddLabel(badge, 16, true, Text::Align::Left);
    badge_ = badge;

    GameObject& close = MakeButton(card, "Ad close", "Close");
    close.rect.anchorMin = close.rect.anchorMax = {1, 0};
    close.rect.offsetMin = {-112, 14};
    close.rect.offsetMax = {-16, 58};
    // The handler captures this, so the overlay has to stay at the same address for as long as the
    // button can be clicked. The same holds for the action button below.
    close.GetComponent<Button>()->onClick.AddListener([this] { Close(); });
    closeObj_ = close;

    title_ = TextBand(card, "Ad title", 110, 110, 36, true);
    body_ = TextBand(card, "Ad text", 240, 200, 24, false);
    countdown_ = TextBand(card, "Ad countdown", 460, 32, 20, false);

    GameObject& track = card.CreateChild("Ad progress track");
    Band(track, 500, 10, 48);
    track.AddComponent<Image>().cornerRadius = 5;
    GameObject& bar = track.CreateChild("Ad progress");
    // The bar's right edge is anchorMax.x, a fraction of the track's width, and its offsets stay
    // zero. It starts with no width, and Tick widens it by moving that one anchor.
    bar.rect.anchorMin = {0, 0};
    bar.rect.anchorMax = {0, 1};
    bar.rect.offsetMin = bar.rect.offsetMax = {0, 0};
    bar.AddComponent<Image>().cornerRadius = 5;
    progress_ = bar;

    GameObject& action = MakeButton(card, "Ad action", "");
    BottomCentre(action, 40, 240, 52);
    action.GetComponent<Button>()->onClick.AddListener([this] { Action(); });
    actionObj_ = action;

    GameObject& bannerRoot = scene.CreateObject("Ad banner");
    bannerRoot.AddComponent<Canvas>().sortOrder = kBannerSortOrder;
    bannerRoot.SetActive(false);
    bannerRoot_ = bannerRoot;
    GameObject& strip = bannerRoot.CreateChild("Ad banner strip");
    auto& stripImage = strip.AddComponent<Image>();
    stripImage.cornerRadius = 10;  // a picture, not a button: clicking a house banner leads nowhere
    GameObject& stripText = strip.CreateChild("Label");
    stripText.rect.SetStretch(8, 0, 8, 0);
    AddLabel(stripText, 18, true, Text::Align::Center).centerVertically = true;
    bannerStrip_ = strip;
}

bool AdOverlay::IsOpen() const {
    GameObject* r = root_.Get();
    return r && r->activeSelf();
}

void AdOverlay::Open(const AdCreative& creative, Mode mode, double seconds, std::string_view badge,
                     double now, Callbacks callbacks) {
    GameObject* root = root_.Get();
    if (!root) return;
    mode_ = mode;
    callbacks_ = std::move(callbacks);
    seconds_ = std::max(0.0, seconds);
    endTime_ = now + seconds_;
    // A popup counts as already done, which keeps Tick from running a countdown for it.
    countdownDone_ = mode != Mode::Video;

    if (auto b = root->GetChild(0)) b->GetComponent<Image>()->color = Faded(creative.ink, 0.45f);
    auto cardImage = card_->GetComponent<Image>();
    cardImage->color = creative.background;
    cardImage->borderColor = creative.accent;
    badge_->GetComponent<Text>()->SetText(std::string(badge));
    badge_->GetComponent<Text>()->color = Faded(creative.ink, 0.7f);
    title_->GetComponent<Text>()->SetText(creative.title);
    title_->GetComponent<Text>()->color = creative.ink;
    body_->GetComponent<Text>()->SetText(creative.text);
    body_->GetComponent<Text>()->color = creative.ink;
    for (GameObject* b : {closeObj_.Get(), actionObj_.Get()})
        if (b) b->GetComponent<Image>()->color = creative.accent;
    SetLabel(closeObj_.Get(), "Close", creative.ink);
    SetLabel(actionObj_.Get(), creative.action, creative.ink);
    progress_->GetComponent<Image>()->color = creative.accent;
    progress_->parent()->GetComponent<Image>()->color = Faded(creative.accent, 0.3f);

    const bool video = mode == Mode::Video;
    countdown_->SetActive(video);
    countdown_->GetComponent<Text>()->color = creative.ink;
    progress_->parent()->SetActive(video);
    // A video starts without its close button, and Tick brings it back at the end. Both cases are
    // set here because the same objects serve one ad after another.
    closeObj_->SetActive(!video);
    root->SetActive(true);
    // This has to follow SetActive and the assignments above, as Tick returns early on a closed
    // card. It replaces the text and bar width left by the previous video. With a length of zero
    // it also finishes the countdown, so onCountdownDone runs before Open returns.
    if (video) Tick(now);
    Canvas::MarkDirty();
}

void AdOverlay::Tick(double now) {
    if (!IsOpen() || mode_ != Mode::Video || countdownDone_) return;
    const double left = std::max(0.0, endTime_ - now);
    // For a 5 s video opened at 100, endTime_ is 105; at 102 left is 3 and done is 1 - 3/5 = 0.4.
    // A zero length counts as fully done, which avoids dividing by zero.
    const float done = seconds_ > 0 ? static_cast<float>(1.0 - left / seconds_) : 1.0f;
    if (GameObject* bar = progress_.Get(); bar && bar->rect.anchorMax.x != done) {
        bar->rect.anchorMax.x = std::clamp(done, 0.0f, 1.0f);
        Canvas::MarkDirty();
    }
    auto text = countdown_->GetComponent<Text>();
    if (left > 0) {
        // Rounds up, so 2.3 s left reads 3. Taking off 1e-6 first absorbs rounding error:
        // 3.0000000001 reads 3 rather than 4.
        text->SetText("Video ends in " + std::to_string(static_cast<int>(std::ceil(left - 1e-6))));
        return;
    }
    // Set before the callback runs, so later ticks return at the top and the callback comes once
    // per Open.
    countdownDone_ = true;
    text->SetText("Thanks for watching!");
    closeObj_->SetActive(true);
    if (callbacks_.onCountdownDone) callbacks_.onCountdownDone();
}

void AdOverlay::Close() {
    if (!IsOpen()) return;
    root_->SetActive(false);
    // onClose is moved out and the rest cleared before it runs, so a callback that opens another
    // ad keeps the callbacks it installs. Clearing also lets go of what the old ones captured.
    auto onClose = std::move(callbacks_.onClose);
    callbacks_ = {};
    if (onClose) onClose();
}

void AdOverlay::Action() {
    if (!IsOpen()) return;
    // Following the ad leaves the app, as the networks report it; a house ad has nowhere else to
    // go, so the player lands straight back in the game with the ad closed.
    if (auto onAction = callbacks_.onAction) onAction();
    // Comes after onAction, so a leave event is queued ahead of the closed event. In a video still
    // counting down it also stops the countdown, and onCountdownDone is not called.
    Close();
}

void AdOverlay::ShowBanner(const AdCreative& creative, bool atTop) {
    GameObject* root = bannerRoot_.Get();
    GameObject* strip = bannerStrip_.Get();
    if (!root || !strip) return;
    // The network's standard banner: 320 by 50, centred at the chosen edge.
    strip->rect.anchorMin = strip->rect.anchorMax = {0.5f, atTop ? 0.0f : 1.0f};
    // The y offsets count from the anchored edge: 0 to 50 at the top, -50 to 0 at the bottom.
    strip->rect.offsetMin = {-160, atTop ? 0.0f : -50.0f};
    strip->rect.offsetMax = {160, atTop ? 50.0f : 0.0f};
    auto img = strip->GetComponent<Image>();
    img->color = creative.background;
    img->borderColor = creative.accent;
    img->borderWidth = 2;
    if (auto t = strip->GetChild(0)->GetComponent<Text>()) {
        t->SetText(creative.title);
        t->color = creative.ink;
    }
    root->SetActive(true);
    Canvas::MarkDirty();
}

void AdOverlay::HideBanner() {
    if (GameObject* root = bannerRoot_.Get()) root->SetActive(false);
}

bool AdOverlay::IsBannerShown() const {
    GameObject* r = bannerRoot_.Get();
    return r && r->activeSelf();
}

// Null during a video until its countdown ends, whereas the action button is there from the start.
Button* AdOverlay::CloseButton() const {
    GameObject* o = closeObj_.Get();
    return IsOpen() && o && o->activeSelf() ? o->GetComponent<Button>() : nullptr;
}

Button* AdOverlay::ActionButton() const {
    GameObject* o = actionObj_.Get();
    return IsOpen() && o ? o->GetComponent<Button>() : nullptr;
}

std::string AdOverlay::CountdownText() const {
    GameObject* o = countdown_.Get();
    return IsOpen() && o && o->activeSelf() ? o->GetComponent<Text>()->text() : std::string();
}

}  // namespace oru::adsdk
