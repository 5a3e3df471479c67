// The play screen menu: wiring, chat bubbles, banner probe, greeting and shop panels.
#include "game/screens/menu_game_play.h"

#include "game/ads/show_ads_manager.h"
#include "game/app/connectivity_probe.h"
#include "game/app/game_manager.h"
#include "game/core/event_dispatcher.h"
#include "game/screens/text_chat.h"
#include "platform/engine/engine.h"
#include "platform/engine/ui/canvas.h"

namespace oru::game {
// Runs the play screen by turning button clicks and dispatcher events into chat bubbles, shop
// panels and a connection banner. Start does all the wiring, so the scene references must be set
// before it runs. Chat text from either speaker ends in ShowInLog, which fills a bubble, adds it
// to the log and scrolls down. The banner follows a connectivity probe at the start and after a
// failed translation, and a bot reply hides it without probing.
const MethodTable& MenuGamePlay::Methods() const {
    // The name must equal the string Start passes to Invoke, since the delayed greeting is looked
    // up by it.
    static const auto table =
        MethodTable::Of<MenuGamePlay>({{"AddTextChatbotBegin", &MenuGamePlay::AddTextChatbotBegin}});
    return table;
}

void MenuGamePlay::Start() {
    using Click = void (MenuGamePlay::*)();
    // Holds the addresses of the button members, so each entry is read through the pointer when
    // the loop below attaches its handler.
    const std::array<std::pair<Ref<Button>*, Click>, kTypeItemCount> shops = {{
        {&btHairShop, &MenuGamePlay::ClickHairShop},
        {&btEyeShop, &MenuGamePlay::ClickEyeShop},
        {&btTopShop, &MenuGamePlay::ClickTopShop},
        {&btBottonShop, &MenuGamePlay::ClickBottonShop},
        {&btUnderwaerShop, &MenuGamePlay::ClickUnderwearShop},
        {&btSocksShop, &MenuGamePlay::ClickSocksShop},
        {&btShoesShop, &MenuGamePlay::ClickShoesShop},
        {&btBGShop, &MenuGamePlay::ClickBGShop},
    }};
    for (const auto& [button, click] : shops) {
        // A copy for the lambda to own: shops is local to Start and is gone by the time a button
        // is clicked.
        auto handler = click;
        (*button)->onClick.AddListener([this, handler] { (this->*handler)(); });
    }

    using Use = void (MenuGamePlay::*)(int);
    // The order must follow the numeric values of TypeItem, because the loop below uses one index
    // for both the event and the handler. Swapping two entries would still compile, but using an
    // item would close the wrong panel.
    const std::array<Use, kTypeItemCount> uses = {&MenuGamePlay::UseHair,        &MenuGamePlay::OnUseEye,
                                                  &MenuGamePlay::OnUseTop,       &MenuGamePlay::OnUseBottom,
                                                  &MenuGamePlay::OnUseUnderwear, &MenuGamePlay::OnUseSocks,
                                                  &MenuGamePlay::OnUseShoes,     &MenuGamePlay::OnUseBg};
    for (int i = 0; i < kTypeItemCount; ++i)
        Listen(this, UseEventOf(static_cast<TypeItem>(i)), uses[static_cast<std::size_t>(i)]);
    Listen(this, EventID::OnAddTextChatOutput, &MenuGamePlay::OnAddTextChatOutput);
    Listen(this, EventID::OnAddTextChatInput, &MenuGamePlay::OnAddTextChatInput);
    // The greeting is spoken and shown only when isVietnamese is set as this menu starts; a later
    // change of the flag does not schedule it.
    if (GameManager::instance->isVietnamese) Invoke("AddTextChatbotBegin", 2.0);
    ShowBanner(!CheckForInternetConnection());
    // Posted by the second translation front (LanguageTranslatorDemo) when a translation fails.
    Listen(this, EventID::OnFailTranslateAnser, &MenuGamePlay::OnFailTranslateAnser);
}

// Nothing is cached here: Start and OnFailTranslateAnser each wait for a fresh probe.
bool MenuGamePlay::CheckForInternetConnection() {
    return ProbeConnectivity("probe.generate204_url", kDefaultGenerate204Url);
}

void MenuGamePlay::ShowBanner(bool show) {
    checkConnect->SetActive(show);
}

// Takes charge of the bubble: if filling it fails, the bubble is destroyed and the exception
// passed on, so a caller must not use it afterwards.
void MenuGamePlay::ShowInLog(GameObject& bubble, const std::string& text, TypeText type) {
    try {
        bubble.GetComponent<TextChat>()->Show(text, type);
    } catch (...) {
        bubble.Destroy();  // a template without its bubble parts: no half-made copy is left behind
        throw;
    }
    // Attached only once filled, so a failed bubble never enters the log.
    bubble.SetParent(contentChatUI.Get());
    // Set after the parent, so the bubble ends at scale 1 within the log whatever scale the
    // template had.
    bubble.transform.localScale = {1, 1, 1};
    ScrollToBottom(*scrollRect);
}

void MenuGamePlay::AddBubble(const std::string& text, TypeText type) {
    ShowInLog(GameObject::Instantiate(*prefabText, nullptr), text, type);
}

void MenuGamePlay::OnAddTextChatInput(const std::string& text) {
    AddBubble(text, TypeText::TextUser);
}

void MenuGamePlay::OnAddTextChatOutput(const std::string& text) {
    AddBubble(text, TypeText::TextBot);
    // A reply has arrived, which is taken as proof of a connection, so the blocking probe is not
    // repeated.
    checkConnect->SetActive(false);
}

void MenuGamePlay::AddTextChatbotBegin() {
    GameObject& bubble = GameObject::Instantiate(*prefabText, nullptr);
    const std::string hello = GameManager::instance->GetTextHello();
    if (hello.empty()) {
        // No greeting line at all (none in the scene, none imported): no empty bubble, nothing to say.
        bubble.Destroy();
        return;
    }
    ShowInLog(bubble, hello, TypeText::TextBot);
    // Heard by the speech front when the scene holds one; without it nobody listens.
    EventDispatcherExtension::PostEvent(this, EventID::OnPostTextToSpeed, hello);
}

// The event's text is not used. A translation can fail while the network works, so the probe
// decides, and a successful one hides the banner.
void MenuGamePlay::OnFailTranslateAnser(const std::string&) {
    ShowBanner(!CheckForInternetConnection());
}

void MenuGamePlay::ScrollToBottom(ScrollView& scroll) {
    // Slightly beyond the bottom end of the scale on which ScrollToTop uses 1 for the top.
    scroll.SetVerticalNormalizedPosition(-0.1f);
    Canvas::ForceUpdateCanvases();
}

void MenuGamePlay::ScrollToTop(ScrollView& scroll) {
    scroll.SetVerticalNormalizedPosition(1.0f);
    Canvas::ForceUpdateCanvases();
}

// The panel is activated before the ad is requested, so it is already open whatever the ad call
// does.
void MenuGamePlay::OpenShop(Ref<GameObject>& panel) {
    panel->SetActive(true);
    ShowAdsManager::instance->ShowFullAdmod();
}

}  // namespace oru::game
