// Small shared enumerations: wardrobe categories, chat speakers, translation directions.
#pragma once

#include "game/core/event_id.h"

namespace oru::game {

enum class TypeItem : int {
    Hair = 0,
    Eye = 1,
    Top = 2,
    Bottom = 3,
    Underwear = 4,
    Socks = 5,
    Shoes = 6,
    Background = 7
};
inline constexpr int kTypeItemCount = 8;

// The wardrobe event of a category is OnUseHair plus the category's value.
constexpr EventID UseEventOf(TypeItem type) {
    return static_cast<EventID>(static_cast<int>(EventID::OnUseHair) + static_cast<int>(type));
}

enum class TypeText : int { TextUser = 0, TextBot = 1 };

enum class TypeTranslate : int { TranslateQuestion = 0, TranslateAnswer = 1 };

}  // namespace oru::game
