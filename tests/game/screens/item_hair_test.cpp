// The shop items in the real play scene: lock state, unlock through a rewarded video, use, keys.
#include <gtest/gtest.h>

#include "tests/game/scenes/wardrobe_game.h"

namespace oru::game {
namespace {

using wardrobe_testing::FindIn;
using wardrobe_testing::Supply;
using wardrobe_testing::WardrobeGame;

bool Locked(WardrobeGame& g, TypeItem t, int i) {
    ItemHair& item = g.Shop(t, i);
    const bool unlockShown = item.btUnlock->gameObject().activeSelf();
    EXPECT_NE(unlockShown, item.btUse->gameObject().activeSelf()) << "exactly one button shows";
    EXPECT_EQ(item.isUnlocck, !unlockShown);
    return unlockShown;
}

TEST(ItemHair, ItemsStartLockedShowingTheLabelAtTheCanvasScaledSize) {
    WardrobeGame g;
    g.EnterPlayScene();
    g.OpenShop(TypeItem::Top);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(Locked(g, TypeItem::Top, i));
        EXPECT_EQ(g.Shop(TypeItem::Top, i).index, i);
        Text* label = g.Unlock(TypeItem::Top, i).gameObject().GetChild(0)->GetComponent<Text>();
        EXPECT_EQ(label->text(), "watch video to unlock");
        EXPECT_FLOAT_EQ(label->fontSize, 37.5f);  // 75 on a 1080-wide reference, on our 540-wide canvas
    }
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(g.HasKey("keyTopItem" + std::to_string(i)));
}

TEST(ItemHair, UnlockWithNoVideoReadyDoesNothingAtAll) {
    WardrobeGame g(Supply{.interstitial = false, .videos = false});
    g.EnterPlayScene();
    g.w.Advance(2);  // every load has failed by now
    g.OpenShop(TypeItem::Socks);
    const auto activity = g.House().Activity().size();
    for (int tap = 0; tap < 3; ++tap) g.Unlock(TypeItem::Socks, 1).Click();
    EXPECT_TRUE(Locked(g, TypeItem::Socks, 1));
    EXPECT_FALSE(g.HasKey("keySocksItem1"));
    EXPECT_FALSE(g.House().IsShowing());
    EXPECT_EQ(g.House().Activity().size(), activity);  // no show asked, no reload timer started
}

TEST(ItemHair, UnlockWithAVideoReadyWritesOneAtOnceAndSwapsTheButtons) {
    WardrobeGame g(Supply{.interstitial = false});
    g.EnterPlayScene();
    g.w.Advance(2);
    g.OpenShop(TypeItem::Background);
    g.Unlock(TypeItem::Background, 0).Click();
    // Written when the video starts, before it has run.
    EXPECT_EQ(g.Prefs().GetInt("keyBgItem0"), 1);
    EXPECT_FALSE(Locked(g, TypeItem::Background, 0));
    EXPECT_EQ(g.House().ShowingKind(), adsdk::AdKind::RewardedVideo);
    EXPECT_TRUE(Locked(g, TypeItem::Background, 1));
    // Closing the video changes nothing more; a later start shows the use button again.
    g.CloseAd();
    EXPECT_EQ(g.Prefs().GetInt("keyBgItem0"), 1);
    g.Restart();
    g.EnterPlayScene();
    g.OpenShop(TypeItem::Background);
    EXPECT_FALSE(Locked(g, TypeItem::Background, 0));
}

TEST(ItemHair, OnlyAFlagOfExactlyOneUnlocks) {
    WardrobeGame g;
    g.Prefs().SetInt("keyEyeItem0", 0);
    g.Prefs().SetInt("keyEyeItem1", 2);
    g.Prefs().SetInt("keyEyeItem2", 1);
    g.Prefs().SetString("keyEyeItem3", "1");
    g.EnterPlayScene();
    g.OpenShop(TypeItem::Eye);
    EXPECT_TRUE(Locked(g, TypeItem::Eye, 0));
    EXPECT_TRUE(Locked(g, TypeItem::Eye, 1));
    EXPECT_FALSE(Locked(g, TypeItem::Eye, 2));
    EXPECT_TRUE(Locked(g, TypeItem::Eye, 3));  // a string is not the integer 1
}

TEST(ItemHair, ReorderingTheItemsChangesTheKeyAndTheVariantEachStandsFor) {
    WardrobeGame g;
    g.Prefs().SetInt("keyShoesItem0", 1);
    g.EnterPlayScene();
    // Before the panel first opens (the items have not started): the last item moves to the front.
    GameObject& items = g.Items(TypeItem::Shoes);
    GameObject* moved = items.GetChild(3);
    GameObject* first = items.GetChild(0);
    moved->SetSiblingIndex(0);
    g.OpenShop(TypeItem::Shoes);
    auto movedItem = moved->GetComponent<ItemHair>();
    EXPECT_EQ(movedItem->index, 0);
    EXPECT_TRUE(movedItem->isUnlocck);  // it now owns keyShoesItem0
    EXPECT_EQ(first->GetComponent<ItemHair>()->index, 1);
    EXPECT_FALSE(first->GetComponent<ItemHair>()->isUnlocck);
    // Its use button wears the variant of its new position.
    movedItem->btUse->Click();
    EXPECT_EQ(g.Shown(TypeItem::Shoes), std::vector<int>{0});
    EXPECT_EQ(g.Prefs().GetInt(MyConstant::keyShoesItemUse), 0);
    EXPECT_FALSE(g.Panel(TypeItem::Shoes).activeSelf());
}

}  // namespace
}  // namespace oru::game
