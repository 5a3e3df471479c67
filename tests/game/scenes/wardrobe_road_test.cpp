// The road of one wardrobe item, as a player takes it: open a shop (an interstitial shows and is
// closed), unlock an item through the rewarded video, wear it, restart: still worn and unlocked.
#include <gtest/gtest.h>

#include "platform/engine/ui/canvas.h"
#include "platform/render/pointer_router.h"
#include "tests/game/scenes/wardrobe_game.h"

namespace oru::game {
namespace {

using wardrobe_testing::WardrobeGame;

TEST(WardrobeRoad, AnOpenShopIsModalSoOnlyOneShowsAndWearingRevealsNoOtherShop) {
    WardrobeGame g(wardrobe_testing::Supply{false, false});  // no ad comes over the shops
    g.Prefs().SetInt("keyHairItem1", 1);
    g.EnterPlayScene();
    // Taps through the window's own hit test, on a window the size of the canvas.
    render::PointerRouter router;
    router.SetWindowSize({540, 960});
    auto tap = [&](const GameObject& o) {
        Canvas::ForceUpdateCanvases();
        const Vec2 c{o.computedRect.x + o.computedRect.w / 2, o.computedRect.y + o.computedRect.h / 2};
        router.Button(c, true);
        router.Button(c, false);
        g.w.Step();
    };
    auto open = [&] {
        std::vector<int> out;
        for (int t = 0; t < kTypeItemCount; ++t)
            if (g.Panel(static_cast<TypeItem>(t)).activeSelf()) out.push_back(t);
        return out;
    };
    auto shopButton = [&](int t) -> GameObject& {
        return g.ButtonNamed(wardrobe_testing::kShopButtons[t]).gameObject();
    };

    tap(shopButton(0));
    EXPECT_EQ(open(), std::vector<int>{0});
    for (int t = 1; t < kTypeItemCount; ++t) tap(shopButton(t));  // under the open shop: no reaction
    EXPECT_EQ(open(), std::vector<int>{0});
    tap(g.Use(TypeItem::Hair, 1).gameObject());
    EXPECT_EQ(g.Shown(TypeItem::Hair), std::vector<int>{1});
    EXPECT_TRUE(open().empty());  // wearing closed the one shop; nothing was underneath
    tap(shopButton(1));
    EXPECT_EQ(open(), std::vector<int>{1});
    tap(*FindIn(g.Panel(TypeItem::Eye).children(), "Close"));
    EXPECT_TRUE(open().empty());
}

TEST(WardrobeRoad, UnlockWearAndRestart) {
    WardrobeGame g;
    g.EnterPlayScene();
    g.w.Advance(2);  // the first ads have loaded

    g.OpenShop(TypeItem::Top);
    EXPECT_TRUE(g.Panel(TypeItem::Top).activeSelf());
    EXPECT_EQ(g.House().ShowingKind(), adsdk::AdKind::Interstitial);
    g.CloseAd();
    EXPECT_TRUE(g.Panel(TypeItem::Top).activeSelf());

    ItemHair& item = g.Shop(TypeItem::Top, 2);
    ASSERT_TRUE(item.btUnlock->gameObject().activeSelf());
    item.btUnlock->Click();
    EXPECT_EQ(g.House().ShowingKind(), adsdk::AdKind::RewardedVideo);
    EXPECT_EQ(g.Prefs().GetInt("keyTopItem2"), 1);
    g.CloseAd();  // after the video's countdown
    ASSERT_TRUE(item.btUse->gameObject().activeSelf());
    item.btUse->Click();
    EXPECT_FALSE(g.Panel(TypeItem::Top).activeSelf());
    EXPECT_EQ(g.Shown(TypeItem::Top), std::vector<int>{2});
    EXPECT_EQ(g.Prefs().GetInt(MyConstant::keyTopItemUse), 2);
    const std::string worn = g.Slot(TypeItem::Top).Archers[2]->GetComponent<VectorArt>()->name;
    EXPECT_EQ(worn, "Star tee");

    g.Restart();
    g.EnterPlayScene();
    EXPECT_EQ(g.Shown(TypeItem::Top), std::vector<int>{2});
    g.w.Advance(2);
    g.OpenShop(TypeItem::Top);
    g.CloseAd();
    EXPECT_TRUE(g.Shop(TypeItem::Top, 2).isUnlocck);
    EXPECT_TRUE(g.Shop(TypeItem::Top, 2).btUse->gameObject().activeSelf());
    EXPECT_FALSE(g.Shop(TypeItem::Top, 1).isUnlocck);
}

}  // namespace
}  // namespace oru::game
