// The wardrobe slot alone: start-up from the saved index, wear events, the fallback, NextItem.
#include "game/screens/change_next_item.h"

#include <gtest/gtest.h>

#include <optional>

#include "game/core/event_dispatcher.h"
#include "game/core/my_constant.h"
#include "tests/support/test_world.h"

namespace oru::game {
namespace {

using testing::TestWorld;

// Checks one wardrobe slot on its own, over plain objects in place of drawings. SlotWorld saves an
// index if asked, builds the slot with its variants and steps one frame so that it starts. The
// tests then post events through the shared EventDispatcher or call NextItem, and compare the
// active variants, currentArcher, the saved key and the log. Start-up and NextItem leave the key
// alone, while a wear event writes it. The text here is the line a slot logs when it falls back to
// the first variant, and it is compared whole.
constexpr const char* kError = "currentArcher > (Archers.Length - 1)";

// One slot over `count` plain variant objects, started.
class SlotWorld {
  public:
    // The saved index must be in the preferences before the slot starts, since start-up reads it.
    // sceneIndex is the currentArcher the slot would have been given in the scene.
    SlotWorld(TypeItem type, int count, std::optional<int> saved = std::nullopt, int sceneIndex = 0) {
        w.LiveScene();
        if (saved) w.engine().Prefs().SetInt(UseKey(type), *saved);
        GameObject& o = w.engine().ActiveScene()->CreateObject("Slot");
        for (int i = 0; i < count; ++i) variants.push_back(&o.CreateChild("Variant" + std::to_string(i)));
        slot = &o.AddComponent<Change_NextItem>();
        slot->typeItem = type;
        slot->currentArcher = sceneIndex;
        for (GameObject* v : variants) slot->Archers.push_back(Ref<GameObject>(v));
        // The slot starts in this step, after its type, index and variants are filled in.
        w.Step();
    }
    static std::string UseKey(TypeItem type) {
        // The range check keeps a type outside the categories, such as the 9 used below, from
        // indexing past useKeys.
        const int v = static_cast<int>(type);
        return v >= 0 && v < kTypeItemCount ? std::string(MyConstant::useKeys[static_cast<std::size_t>(v)])
                                            : "";
    }
    // Lists every active variant, so a hidden slot gives an empty list and a variant wrongly left
    // on gives a second entry.
    std::vector<int> Shown() const {
        std::vector<int> out;
        for (std::size_t i = 0; i < variants.size(); ++i)
            if (variants[i]->activeSelf()) out.push_back(static_cast<int>(i));
        return out;
    }
    void Post(EventID id, const BusParam& p) { EventDispatcher::Instance().PostEvent(id, nullptr, p); }
    // Counts the lines, so a test can tell one fallback message from a repeated one.
    int Errors() {
        int n = 0;
        for (const auto& t : w.log().Texts(LogLevel::Error)) n += t == kError;
        return n;
    }

    mutable TestWorld w{testing::WorldOptions{.persistPreferences = false}};
    // Not owned: the variants are children of the slot's object in the scene of w.
    std::vector<GameObject*> variants;
    Change_NextItem* slot = nullptr;
};

TEST(Change_NextItem, StartShowsTheSavedVariantAndFallsBackToTheFirstWithoutRewriting) {
    struct Case {
        std::optional<int> saved;
        int shown;
        bool error;
    };
    // Three variants: an absent key, an index in range, the first past the end, far past it, and a
    // negative index (only a damaged preferences file holds one).
    for (const Case& c : {Case{std::nullopt, 0, false}, Case{2, 2, false}, Case{3, 0, true}, Case{5, 0, true},
                          Case{-1, 0, true}}) {
        SCOPED_TRACE(c.saved ? std::to_string(*c.saved) : "none");
        SlotWorld s(TypeItem::Hair, 3, c.saved);
        EXPECT_EQ(s.Shown(), std::vector<int>{c.shown});
        // The index itself is corrected too. With 5 saved over three variants currentArcher
        // becomes 0, so later steps begin inside the range.
        EXPECT_EQ(s.slot->currentArcher, c.shown);
        EXPECT_EQ(s.Errors(), c.error ? 1 : 0);
        // Start-up writes nothing: the key keeps what was saved, or stays absent.
        const auto& prefs = s.w.engine().Prefs();
        EXPECT_EQ(prefs.HasKey(MyConstant::keyHairItemUse), c.saved.has_value());
        if (c.saved) {
            EXPECT_EQ(prefs.GetInt(MyConstant::keyHairItemUse), *c.saved);
        }
    }
}

TEST(Change_NextItem, AWearEventShowsAndSavesWhatIsShown) {
    struct Case {
        int index;
        int shown;
        bool error;
    };
    // In range; the variant already shown (shown and written again); one past the end (0 is saved).
    for (const Case& c : {Case{1, 1, false}, Case{0, 0, false}, Case{3, 0, true}}) {
        SCOPED_TRACE(c.index);
        SlotWorld s(TypeItem::Eye, 3);
        ASSERT_FALSE(s.w.engine().Prefs().HasKey(MyConstant::keyEyeItemUse));
        // Unlike start-up, a wear event saves the corrected index: 3 is one past the end of three
        // variants, so 0 is both shown and written.
        s.Post(EventID::OnUseEye, BusParam(c.index));
        EXPECT_EQ(s.Shown(), std::vector<int>{c.shown});
        // The default of -1 tells a key that was never written from a saved 0.
        EXPECT_EQ(s.w.engine().Prefs().GetInt(MyConstant::keyEyeItemUse, -1), c.shown);
        EXPECT_EQ(s.Errors(), c.error ? 1 : 0);
    }
}

TEST(Change_NextItem, EachSlotHearsOnlyItsCategoryAndTopAndBottomAlsoHideOnUnderwear) {
    for (int t = 0; t < kTypeItemCount; ++t) {
        const auto type = static_cast<TypeItem>(t);
        SCOPED_TRACE(t);
        SlotWorld s(type, 4, 2);
        // Sends the events of all the other categories with index 1. A slot that wrongly followed
        // one of them would show and save 1 instead of its 2.
        for (int e = 0; e < kTypeItemCount; ++e) {
            if (e == t) continue;
            s.Post(UseEventOf(static_cast<TypeItem>(e)), BusParam(1));
        }
        const bool hides = type == TypeItem::Top || type == TypeItem::Bottom;
        EXPECT_EQ(s.Shown(), hides ? std::vector<int>{} : std::vector<int>{2});
        // Hiding keeps the index and the key.
        EXPECT_EQ(s.slot->currentArcher, 2);
        EXPECT_EQ(s.w.engine().Prefs().GetInt(SlotWorld::UseKey(type)), 2);
        // The slot's own event also brings back a top or bottom that underwear has hidden, so from
        // here the same result holds for every category.
        s.Post(UseEventOf(type), BusParam(3));
        EXPECT_EQ(s.Shown(), std::vector<int>{3});
        EXPECT_EQ(s.w.engine().Prefs().GetInt(SlotWorld::UseKey(type)), 3);
    }
}

TEST(Change_NextItem, NextItemArmsThenStepsWrapsAndSavesNothing) {
    SlotWorld s(TypeItem::Socks, 3, 1);
    std::vector<std::vector<int>> seen;
    // Six calls make three steps, one full circle over the three variants: 1 to 2, 2 to 0 and 0 to
    // 1.
    for (int call = 0; call < 6; ++call) {
        s.slot->NextItem();
        seen.push_back(s.Shown());
    }
    // One step per two calls: 1 (armed), 2, 2 (armed), 0 (wrapped), 0 (armed), 1.
    EXPECT_EQ(seen, (std::vector<std::vector<int>>{{1}, {2}, {2}, {0}, {0}, {1}}));
    int lines = 0;
    for (const auto& t : s.w.log().Texts(LogLevel::Info)) lines += t == "NextItem";
    EXPECT_EQ(lines, 6);
    EXPECT_EQ(s.Errors(), 0);  // wrapping is not the fallback
    EXPECT_EQ(s.w.engine().Prefs().GetInt(MyConstant::keySocksItemUse), 1);
}

TEST(Change_NextItem, NextItemOnAHiddenTopStepsFromItsIndex) {
    SlotWorld s(TypeItem::Top, 4, 1);
    s.Post(EventID::OnUseUnderwear, BusParam(0));
    ASSERT_TRUE(s.Shown().empty());
    // Hiding left currentArcher at 1. This call only arms the step and must not bring variant 1
    // back; the next one moves to 2 and shows it.
    s.slot->NextItem();
    EXPECT_TRUE(s.Shown().empty());
    s.slot->NextItem();
    EXPECT_EQ(s.Shown(), std::vector<int>{2});
}

TEST(Change_NextItem, AnEventWithoutABoxedIndexDropsTheListenerBeforeItTouchesTheSlot) {
    // One parameter is empty and the other is text. The text "2" is not converted, though 2 would
    // be a valid index here.
    for (const BusParam& bad : {BusParam(), BusParam("2")}) {
        SlotWorld s(TypeItem::Shoes, 3, 1);
        auto& bus = EventDispatcher::Instance();
        // The slot is the one listener at this point, so the count of 0 further down can only mean
        // that this slot was dropped.
        ASSERT_EQ(bus.ListenerCount(EventID::OnUseShoes), 1u);
        s.Post(EventID::OnUseShoes, bad);
        EXPECT_EQ(s.Shown(), std::vector<int>{1});
        EXPECT_EQ(bus.ListenerCount(EventID::OnUseShoes), 0u);
        s.Post(EventID::OnUseShoes, BusParam(2));  // no longer followed until the scene loads again
        EXPECT_EQ(s.Shown(), std::vector<int>{1});
        EXPECT_EQ(s.w.engine().Prefs().GetInt(MyConstant::keyShoesItemUse), 1);
    }
}

TEST(Change_NextItem, ASlotOutsideTheCategoriesShowsItsSceneIndexAndTouchesNoKey) {
    // Type 9 belongs to no category, so the slot has neither a key nor an event and keeps the
    // index 2 it was given.
    SlotWorld s(static_cast<TypeItem>(9), 3, std::nullopt, 2);
    EXPECT_EQ(s.Shown(), std::vector<int>{2});
    // Looks at ids 0 to 22 rather than only the wear events, so that a registration under an
    // unrelated id would be noticed as well.
    for (int e = 0; e < 23; ++e)
        EXPECT_EQ(EventDispatcher::Instance().ListenerCount(static_cast<EventID>(e)), 0u);
    for (auto key : MyConstant::useKeys) EXPECT_FALSE(s.w.engine().Prefs().HasKey(key));
}

}  // namespace
}  // namespace oru::game
