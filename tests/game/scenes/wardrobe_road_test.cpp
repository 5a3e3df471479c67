// The road of one wardrobe item, as a player takes it: open a shop (an interstitial shows and is
// closed), unlock an item through the rewarded video, wear it, restart: still worn and unlocked.
#include <gtest/gtest.h>

#include "tests/game/scenes/wardrobe_game.h"

namespace oru::game {
namespace {

using wardrobe_testing::WardrobeGame;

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
