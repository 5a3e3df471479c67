// One wardrobe slot of the character: keeps exactly one of its variants visible and remembers it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "game/core/types.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace oru::game {

class Change_NextItem : public Behaviour {
  public:
    // The category's variants, in the order of the items of its shop panel.
    std::vector<Ref<GameObject>> Archers;
    std::int32_t currentArcher = 0;
    TypeItem typeItem = TypeItem::Hair;

    void Start() override { SetBegin(); }

    // For a scene control: steps to the next variant on every second call; saves nothing.
    void NextItem();

    // The preference key holding the worn variant of a category; none outside the eight categories.
    static std::optional<std::string_view> UseKeyOf(TypeItem type);

  private:
    void SetBegin();
    void OnUseBegin(std::int32_t index);
    void OnUse(std::int32_t index);
    void OnHideTopBottom(std::int32_t index);
    void ShowStep(std::int32_t index);
    void HideAll();
    void ShowVariant(std::int32_t index);

    bool Next_Item = false;
};

}  // namespace oru::game
