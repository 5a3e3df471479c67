// The play screen menu: the chat log, the eight wardrobe shop panels and the connection banner.
#pragma once

#include <array>
#include <string>

#include "game/core/bus_param.h"
#include "game/core/types.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/widgets.h"

namespace oru::game {

// Connects the play screen's scene objects to its chat log, shop panels and connection banner. A
// shop button opens its panel through OpenShop, and the use event of the same category closes it
// again. Chat events reach AddBubble, which copies prefabText and passes the copy to ShowInLog;
// the greeting goes to ShowInLog directly. Start registers all of these handlers, so nothing
// reacts before it has run.
class MenuGamePlay : public Behaviour {
  public:
    Ref<GameObject> panelHairShop, panelEyeShop, panelTopShop, panelBottonShop, panelUnderwearShop;
    // The connection banner: active while the last probe failed, until a probe succeeds or a bot
    // reply arrives.
    Ref<GameObject> checkConnect;
    Ref<GameObject> panelSocksShop, panelShoesShop, panelBGShop;
    Ref<Button> btHairShop, btEyeShop, btTopShop, btBottonShop, btUnderwaerShop, btSocksShop, btShoesShop,
        btBGShop;
    // Parent of every bubble that ShowInLog completes.
    Ref<GameObject> contentChatUI;
    // Template copied for each message; it needs a TextChat component, which ShowInLog fills.
    Ref<GameObject> prefabText;
    Ref<ScrollView> scrollRect;

    void Start() override;

    // Blocking probe of a "/generate_204" endpoint (setting "probe.generate204_url").
    bool CheckForInternetConnection();
    void OnAddTextChatOutput(const std::string& text);
    void OnAddTextChatInput(const std::string& text);
    static void ScrollToBottom(ScrollView& scroll);
    static void ScrollToTop(ScrollView& scroll);
    void HideObj(GameObject& obj) { obj.SetActive(false); }

    static constexpr const char* kDefaultGenerate204Url = "http://connectivitycheck.gstatic.com/generate_204";

  protected:
    const MethodTable& Methods() const override;

  private:
    void AddTextChatbotBegin();
    // Takes a string because the event carries one; the handler probes the connection instead of
    // reading it.
    void OnFailTranslateAnser(const std::string& ignored);
    void AddBubble(const std::string& text, TypeText type);
    void ShowInLog(GameObject& bubble, const std::string& text, TypeText type);
    void ShowBanner(bool show);
    void OpenShop(Ref<GameObject>& panel);

    // One method per shop, all with the same signature, so that Start can keep them in a single
    // table of member pointers.
    void ClickHairShop() { OpenShop(panelHairShop); }
    void ClickEyeShop() { OpenShop(panelEyeShop); }
    void ClickTopShop() { OpenShop(panelTopShop); }
    void ClickBottonShop() { OpenShop(panelBottonShop); }
    void ClickUnderwearShop() { OpenShop(panelUnderwearShop); }
    void ClickSocksShop() { OpenShop(panelSocksShop); }
    void ClickShoesShop() { OpenShop(panelShoesShop); }
    void ClickBGShop() { OpenShop(panelBGShop); }

    // The argument is the item's position, posted by ItemHair::ClickUse. This menu has no need of
    // it: any use in the category closes that panel.
    void UseHair(int) { panelHairShop->SetActive(false); }
    void OnUseEye(int) { panelEyeShop->SetActive(false); }
    void OnUseTop(int) { panelTopShop->SetActive(false); }
    void OnUseBottom(int) { panelBottonShop->SetActive(false); }
    void OnUseUnderwear(int) { panelUnderwearShop->SetActive(false); }
    void OnUseSocks(int) { panelSocksShop->SetActive(false); }
    void OnUseShoes(int) { panelShoesShop->SetActive(false); }
    void OnUseBg(int) { panelBGShop->SetActive(false); }
};

}  // namespace oru::game
