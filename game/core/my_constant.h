// Preference keys, the play scene's name and the ad test device id.
#pragma once

#include <array>
#include <string_view>

#include "game/core/types.h"
#include "platform/engine/component.h"

namespace oru::game {

// Holds fixed names as compile-time constants, with two tables that turn a wardrobe category into
// its names. Code holding a TypeItem can index either table by the enum's integer value instead of
// switching over the categories.
class MyConstant : public Component {
  public:
    static constexpr std::string_view keyGioiTinh = "keyGioiTinh";
    static constexpr std::string_view keyTuoi = "keyTuoi";
    static constexpr std::string_view keyHairItem = "keyHairItem";
    static constexpr std::string_view keyEyeItem = "keyEyeItem";
    static constexpr std::string_view keyTopItem = "keyTopItem";
    static constexpr std::string_view keyBottomItem = "keyBottomItem";
    static constexpr std::string_view keyUnderwearItem = "keyUnderwearItem";
    static constexpr std::string_view keySocksItem = "keySocksItem";
    static constexpr std::string_view keyShoesItem = "keyShoesItem";
    static constexpr std::string_view keyBgItem = "keyBgItem";
    // Each of these is the category's plain key plus "Use", so a name built from the plain key
    // must not end in exactly that suffix or the two would collide.
    static constexpr std::string_view keyHairItemUse = "keyHairItemUse";
    static constexpr std::string_view keyEyeItemUse = "keyEyeItemUse";
    static constexpr std::string_view keyTopItemUse = "keyTopItemUse";
    static constexpr std::string_view keyBottomItemUse = "keyBottomItemUse";
    static constexpr std::string_view keyUnderwearItemUse = "keyUnderwearItemUse";
    static constexpr std::string_view keySocksItemUse = "keySocksItemUse";
    static constexpr std::string_view keyShoesItemUse = "keyShoesItemUse";
    static constexpr std::string_view keyBgItemUse = "keyBgItemUse";
    static constexpr std::string_view namePlayScene = "SceneExampleMobileWeb";
    static constexpr std::string_view testIdDevice = "";

    // In TypeItem order.
    static constexpr std::array<std::string_view, kTypeItemCount> unlockPrefixes = {
        keyHairItem,      keyEyeItem,   keyTopItem,   keyBottomItem,
        keyUnderwearItem, keySocksItem, keyShoesItem, keyBgItem};
    // Must keep the same order as unlockPrefixes: TypeItem::Top is 2, giving keyTopItem there and
    // keyTopItemUse here. A new category needs an entry in both; one left out compiles and leaves
    // an empty name at the end.
    static constexpr std::array<std::string_view, kTypeItemCount> useKeys = {
        keyHairItemUse,      keyEyeItemUse,   keyTopItemUse,   keyBottomItemUse,
        keyUnderwearItemUse, keySocksItemUse, keyShoesItemUse, keyBgItemUse};
};

}  // namespace oru::game
