// Scene data of the wardrobe: the dressed character on the play screen and the items of the shop panels.
#pragma once

#include "game/core/types.h"
#include "platform/engine/game_object.h"

namespace oru::game {

// The character's area: the background slot behind, then the body and the seven clothing slots, each
// a Change_NextItem over one object per variant (drawn from resources/wardrobe).
void BuildCharacter(GameObject& stage);

// One row per variant of the category, in variant order, each with an ItemHair: a preview of the
// variant, the unlock button and the use button.
void BuildShopItems(GameObject& items, TypeItem type);

}  // namespace oru::game
