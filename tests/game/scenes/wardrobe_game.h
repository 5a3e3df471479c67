// The game's real scenes driven for the wardrobe: the play scene's slots, the shop panels and the ads.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "game/core/my_constant.h"
#include "game/core/types.h"
#include "game/scenes/scenes.h"
#include "game/screens/change_next_item.h"
#include "game/screens/item_hair.h"
#include "platform/adsdk/ad_house.h"
#include "platform/engine/engine.h"
#include "platform/engine/ui/vector_art.h"
#include "platform/engine/ui/widgets.h"
#include "tests/fakes/fake_http_server.h"
#include "tests/game/play_game.h"
#include "tests/support/net_world.h"

namespace oru::game::wardrobe_testing {

// Object lookups by name, shared with the play-scene tests.
using game::FindAny;
using game::FindIn;

inline constexpr const char* kSlotNames[kTypeItemCount] = {"Hair",      "Eye",   "Top",   "Bottom",
                                                           "Underwear", "Socks", "Shoes", "Background"};
inline constexpr const char* kShopButtons[kTypeItemCount] = {"btHairShop",   "btEyeShop",       "btTopShop",
                                                             "btBottonShop", "btUnderwaerShop", "btSocksShop",
                                                             "btShoesShop",  "btBGShop"};
inline constexpr const char* kPanels[kTypeItemCount] = {
    "panelHairShop",      "panelEyeShop",   "panelTopShop",   "panelBottonShop",
    "panelUnderwearShop", "panelSocksShop", "panelShoesShop", "panelBGShop"};

struct Supply {
    bool interstitial = true;
    bool videos = true;  // the rewarded video and the second network's videos
};

// The game from its start menu to its play scene, on a data folder that survives Restart.
class WardrobeGame {
  public:
    explicit WardrobeGame(Supply supply = {}) {
        probe.Route("GET", "/", fakes::FakeReply::Status(200, "ok"));
        probe.Route("GET", "/generate_204", fakes::FakeReply::Status(204));
        EXPECT_TRUE(probe.Start());
        w.settings.Set("probe.url", probe.BaseUrl() + "/");
        w.settings.Set("probe.generate204_url", probe.BaseUrl() + "/generate_204");
        w.settings.Set("ads.interstitial.fill", supply.interstitial ? "true" : "false");
        w.settings.Set("ads.rewarded.fill", supply.videos ? "true" : "false");
        w.settings.Set("ads.video.fill", supply.videos ? "true" : "false");
        Restart();
    }

    // A new run of the game on the same data (the old one shuts down in order, saving preferences).
    void Restart() {
        w.Restart([](Engine& e) { RegisterScenes(e); });
        testing::ConnectNet(w);
        EXPECT_TRUE(w.engine().LoadScene(kStartScene));
    }

    bool InPlayScene() { return w.engine().ActiveScene()->name() == MyConstant::namePlayScene; }

    // Through the start menu (answering its questions on a first run) into the play scene.
    void EnterPlayScene() {
        w.Step();
        if (GameObject* gender = GameObject::Find("btNu")) {
            gender->GetComponent<Button>()->Click();
            ButtonNamed("bt15_18").Click();
        }
        for (int i = 0; i < 200 && !InPlayScene(); ++i) w.Step();
        ASSERT_TRUE(InPlayScene());
        w.Step(2);  // the play scene's start pass
    }

    Button& ButtonNamed(std::string_view name) {
        GameObject* o = FindAny(name);
        EXPECT_NE(o, nullptr) << name;
        return *o->GetComponent<Button>();
    }

    static const char* SlotName(TypeItem t) { return kSlotNames[static_cast<int>(t)]; }
    Change_NextItem& Slot(TypeItem t) {
        GameObject* o = FindAny(std::string("Slot") + SlotName(t));
        EXPECT_NE(o, nullptr) << SlotName(t);
        return *o->GetComponent<Change_NextItem>();
    }
    // The indexes of the slot's variants that are shown.
    std::vector<int> Shown(TypeItem t) {
        std::vector<int> out;
        auto& slot = Slot(t);
        for (std::size_t i = 0; i < slot.Archers.size(); ++i)
            if (slot.Archers[i]->activeSelf()) out.push_back(static_cast<int>(i));
        return out;
    }
    GameObject& Panel(TypeItem t) { return *FindAny(kPanels[static_cast<int>(t)]); }
    GameObject& Items(TypeItem t) { return *FindIn(Panel(t).children(), "Items"); }
    GameObject& Item(TypeItem t, int i) { return *Items(t).GetChild(static_cast<std::size_t>(i)); }
    ItemHair& Shop(TypeItem t, int i) { return *Item(t, i).GetComponent<ItemHair>(); }
    Button& Unlock(TypeItem t, int i) { return *Shop(t, i).btUnlock; }
    Button& Use(TypeItem t, int i) { return *Shop(t, i).btUse; }

    // Opens a shop panel as the player does; the frame after lets the items start.
    void OpenShop(TypeItem t) {
        ButtonNamed(kShopButtons[static_cast<int>(t)]).Click();
        w.Step();
    }

    adsdk::AdHouse& House() { return adsdk::AdHouse::Current(); }
    // Closes the full-screen ad with its close button, once it offers one.
    void CloseAd() {
        for (int i = 0; i < 1200 && !House().CloseButton(); ++i) w.Step();
        ASSERT_NE(House().CloseButton(), nullptr);
        House().CloseButton()->Click();
        w.Step();
        EXPECT_FALSE(House().IsShowing());
    }

    Preferences& Prefs() { return w.engine().Prefs(); }
    bool HasKey(std::string_view key) { return Prefs().HasKey(key); }

    fakes::FakeHttpServer probe;
    testing::TestWorld w;
};

}  // namespace oru::game::wardrobe_testing
