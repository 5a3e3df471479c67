// The dressed character in the real play scene: first run, wear events, underwear, the hair's back.
#include <gtest/gtest.h>

#include "game/core/event_dispatcher.h"
#include "tests/game/scenes/wardrobe_game.h"

namespace oru::game {
namespace {

using wardrobe_testing::FindAny;
using wardrobe_testing::WardrobeGame;

// Drives the dressed character in the real play scene and checks which variants show, what the
// preferences hold and what the log says. Each test builds its own WardrobeGame and puts saved
// indices into the preferences before EnterPlayScene, because the slots read them as they start.
// Clothes then change through Wear, which posts the category's event, or through a slot's
// NextItem. Shown gives the visible variant indices of a category, so an empty list means hidden
// and two entries would mean an old variant was left on. This list lets a test put the same checks
// to the categories in turn.
constexpr std::array<TypeItem, kTypeItemCount> kAll = {TypeItem::Hair,   TypeItem::Eye,       TypeItem::Top,
                                                       TypeItem::Bottom, TypeItem::Underwear, TypeItem::Socks,
                                                       TypeItem::Shoes,  TypeItem::Background};

// The index travels boxed in the BusParam and there is no sender. The slot shows and saves it
// inside the call, so tests read Shown and the key straight afterwards without stepping a frame.
void Wear(TypeItem type, int index) {
    EventDispatcherExtension::PostEvent(nullptr, UseEventOf(type), BusParam(index));
}

TEST(WardrobeScene, FirstRunShowsEveryVariantZeroAndWritesNothing) {
    WardrobeGame g;
    g.EnterPlayScene();
    for (TypeItem t : kAll) {
        SCOPED_TRACE(WardrobeGame::SlotName(t));
        auto& slot = g.Slot(t);
        EXPECT_GE(slot.Archers.size(), 4u);
        EXPECT_EQ(g.Shown(t), std::vector<int>{0});
        // Every variant is a drawing of its own.
        for (const auto& v : slot.Archers) {
            auto art = v->GetComponent<VectorArt>();
            ASSERT_NE(art, nullptr);
            EXPECT_FALSE(art->shapes.empty());
        }
        // Asks for the key itself, because a missing key and a saved 0 both show variant 0.
        EXPECT_FALSE(g.HasKey(MyConstant::useKeys[static_cast<std::size_t>(t)]));
    }
    EXPECT_TRUE(g.w.log().Texts(LogLevel::Error).empty());
    // Back to front: the background, the back of the hair, the body, then the clothes and the face.
    std::vector<std::string> layers;
    for (const auto& child : FindAny("Stage")->children()) layers.push_back(child->name());
    EXPECT_EQ(layers, (std::vector<std::string>{"Backdrop", "Character"}));
    layers.clear();
    for (const auto& child : FindAny("Character")->children()) layers.push_back(child->name());
    EXPECT_EQ(layers, (std::vector<std::string>{"HairBack", "Body", "SlotUnderwear", "SlotBottom", "SlotTop",
                                                "SlotSocks", "SlotShoes", "SlotHair", "SlotEye"}));
    g.Restart();  // an orderly end saves the preferences: still no wardrobe key
    g.EnterPlayScene();
    for (TypeItem t : kAll) EXPECT_FALSE(g.HasKey(MyConstant::useKeys[static_cast<std::size_t>(t)]));
}

TEST(WardrobeScene, UnderwearHidesTopAndBottomAndARestartShowsAllThree) {
    WardrobeGame g;
    g.EnterPlayScene();
    Wear(TypeItem::Top, 2);
    Wear(TypeItem::Bottom, 3);
    EXPECT_EQ(g.Shown(TypeItem::Top), std::vector<int>{2});
    EXPECT_EQ(g.Prefs().GetInt(MyConstant::keyTopItemUse), 2);
    Wear(TypeItem::Underwear, 1);
    EXPECT_EQ(g.Shown(TypeItem::Underwear), std::vector<int>{1});
    EXPECT_TRUE(g.Shown(TypeItem::Top).empty());
    EXPECT_TRUE(g.Shown(TypeItem::Bottom).empty());
    EXPECT_EQ(g.Prefs().GetInt(MyConstant::keyUnderwearItemUse), 1);
    // Underwear hides the top and the bottom but leaves their keys at 2 and 3. That is what the
    // restart below dresses her from.
    EXPECT_EQ(g.Prefs().GetInt(MyConstant::keyTopItemUse), 2);
    EXPECT_EQ(g.Prefs().GetInt(MyConstant::keyBottomItemUse), 3);
    // Everything else is still worn.
    EXPECT_EQ(g.Shown(TypeItem::Hair), std::vector<int>{0});

    g.Restart();
    g.EnterPlayScene();
    EXPECT_EQ(g.Shown(TypeItem::Underwear), std::vector<int>{1});
    // The hiding is not saved. Each slot starts from its own key, so top 2 and bottom 3 come back
    // beside underwear 1.
    EXPECT_EQ(g.Shown(TypeItem::Top), std::vector<int>{2});
    EXPECT_EQ(g.Shown(TypeItem::Bottom), std::vector<int>{3});
}

TEST(WardrobeScene, AReturningPlayersFirstDrawnFrameOfThePlaySceneShowsHerSavedOutfit) {
    WardrobeGame g;
    g.Prefs().SetInt(MyConstant::keyHairItemUse, 2);
    g.Prefs().SetInt(MyConstant::keyTopItemUse, 3);
    g.Prefs().SetInt(MyConstant::keyGioiTinh, 1);  // she answered the questions before
    Engine& e = g.w.engine();
    bool drawn = false;
    // Steps the frame by hand rather than through EnterPlayScene, so that the check can sit
    // between BeginFrame and RunGuiPass. The 200 frames are about 3.3 seconds of game time, and
    // drawn stops the loop at the first play-scene frame.
    for (int i = 0; i < 200 && !drawn; ++i) {
        e.BeginFrame(1.0 / 60);
        // What the window draws now, between the frame's updates and its GUI pass.
        if (g.InPlayScene()) {
            drawn = true;
            EXPECT_EQ(g.Shown(TypeItem::Hair), std::vector<int>{2});
            EXPECT_EQ(g.Shown(TypeItem::Top), std::vector<int>{3});
        }
        e.RunGuiPass();
        e.EndFrame();
    }
    EXPECT_TRUE(drawn);
}

TEST(WardrobeScene, AnIndexPastTheVariantsFallsBackWithTheErrorLine) {
    WardrobeGame g;
    g.Prefs().SetInt(MyConstant::keyHairItemUse, 5);
    g.EnterPlayScene();
    EXPECT_EQ(g.Shown(TypeItem::Hair), std::vector<int>{0});
    EXPECT_TRUE(g.w.log().Contains("currentArcher > (Archers.Length - 1)"));
    // Only what is shown falls back to 0. The key keeps 5, so start-up never replaces a saved
    // choice.
    EXPECT_EQ(g.Prefs().GetInt(MyConstant::keyHairItemUse), 5);
}

TEST(WardrobeScene, TheBackOfTheHairGoesWithItsStyle) {
    WardrobeGame g;
    g.Prefs().SetInt(MyConstant::keyHairItemUse, 1);
    g.EnterPlayScene();
    auto backs = [&] {
        std::vector<std::string> shown;
        // Collects every active child, so a back left on from the former style would show up as a
        // second name.
        for (const auto& b : FindAny("HairBack")->children())
            if (b->activeSelf()) shown.push_back(b->name());
        return shown;
    };
    EXPECT_EQ(backs(), std::vector<std::string>{"Hair1Back"});
    Wear(TypeItem::Hair, 3);
    EXPECT_EQ(backs(), std::vector<std::string>{"Hair3Back"});
    // This first call only arms the step and leaves style 3 on; the second call is the one that
    // moves.
    g.Slot(TypeItem::Hair).NextItem();
    g.Slot(TypeItem::Hair).NextItem();  // wraps to the first style
    EXPECT_EQ(backs(), std::vector<std::string>{"Hair0Back"});
}

TEST(WardrobeScene, EachShopListsItsVariantsInOrderWithTheirPreviews) {
    WardrobeGame g;
    g.EnterPlayScene();
    for (TypeItem t : kAll) {
        SCOPED_TRACE(WardrobeGame::SlotName(t));
        auto& slot = g.Slot(t);
        GameObject& items = g.Items(t);
        // Stops the test on a mismatch, since the loop below uses the item's child position as an
        // index into Archers.
        ASSERT_EQ(items.ChildCount(), slot.Archers.size());
        for (std::size_t i = 0; i < items.ChildCount(); ++i) {
            GameObject& item = *items.GetChild(i);
            auto shopItem = item.GetComponent<ItemHair>();
            ASSERT_NE(shopItem, nullptr);
            EXPECT_EQ(shopItem->typeItem, t);
            // The tile draws the same variant the slot wears for this item.
            auto preview = wardrobe_testing::FindIn(item.children(), "Art")->GetComponent<VectorArt>();
            EXPECT_EQ(preview->name, slot.Archers[i]->GetComponent<VectorArt>()->name);
            EXPECT_FALSE(preview->shapes.empty());
        }
    }
}

}  // namespace
}  // namespace oru::game
