// A wardrobe slot: start-up from the saved index, wear and hide events from the bus, the step control.
#include "game/screens/change_next_item.h"

#include <string>

#include "game/core/event_dispatcher.h"
#include "game/core/my_constant.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace oru::game {
namespace {
bool IsCategory(TypeItem type) {
    const int v = static_cast<int>(type);
    return v >= 0 && v < kTypeItemCount;
}
}  // namespace

std::optional<std::string_view> Change_NextItem::UseKeyOf(TypeItem type) {
    if (!IsCategory(type)) return std::nullopt;
    return MyConstant::useKeys[static_cast<std::size_t>(type)];
}

void Change_NextItem::SetBegin() {
    if (auto key = UseKeyOf(typeItem)) {
        currentArcher = Engine::Current().Prefs().GetInt(*key, 0);
        Listen(this, UseEventOf(typeItem), &Change_NextItem::OnUse);
        // Underwear is worn alone: it empties the top and bottom slots.
        if (typeItem == TypeItem::Top || typeItem == TypeItem::Bottom)
            Listen(this, EventID::OnUseUnderwear, &Change_NextItem::OnHideTopBottom);
    }
    OnUseBegin(currentArcher);
}

void Change_NextItem::OnUseBegin(std::int32_t index) {
    ShowStep(index);
}

void Change_NextItem::OnUse(std::int32_t index) {
    ShowStep(index);
    if (auto key = UseKeyOf(typeItem)) Engine::Current().Prefs().SetInt(*key, currentArcher);
}

void Change_NextItem::OnHideTopBottom(std::int32_t) {
    HideAll();
}

void Change_NextItem::ShowStep(std::int32_t index) {
    HideAll();
    currentArcher = index;
    const auto last = static_cast<std::int64_t>(Archers.size()) - 1;
    // A negative index can only come from a damaged preferences file; it falls back like one past the end.
    if (index > last || index < 0) {
        Log::Error("currentArcher > (Archers.Length - 1)");
        currentArcher = 0;
        index = 0;
    }
    ShowVariant(index);
}

void Change_NextItem::NextItem() {
    Log::Info("NextItem");
    if (!Next_Item) {
        Next_Item = true;
        return;
    }
    HideAll();
    ++currentArcher;
    if (currentArcher > static_cast<std::int64_t>(Archers.size()) - 1 || currentArcher < 0) currentArcher = 0;
    ShowVariant(currentArcher);
    Next_Item = false;
}

void Change_NextItem::HideAll() {
    for (auto& archer : Archers)
        if (GameObject* o = archer.Get()) o->SetActive(false);
}

void Change_NextItem::ShowVariant(std::int32_t index) {
    // A slot without variants (outside the scene data's rules) shows nothing.
    if (index < 0 || static_cast<std::size_t>(index) >= Archers.size()) return;
    if (GameObject* o = Archers[static_cast<std::size_t>(index)].Get()) o->SetActive(true);
}

}  // namespace oru::game
