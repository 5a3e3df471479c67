// A wardrobe shop item: lock state from the preferences, unlock through a rewarded video, use.
#include "game/screens/item_hair.h"

#include <stdexcept>

#include "game/ads/show_ads_manager.h"
#include "game/core/event_dispatcher.h"
#include "game/core/my_constant.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/canvas.h"

namespace oru::game {
namespace {
// The engine's default canvas width, for an item placed outside any canvas.
constexpr float kDefaultCanvasWidth = 540.0f;

bool IsCategory(TypeItem type) {
    const int v = static_cast<int>(type);
    return v >= 0 && v < kTypeItemCount;
}
}  // namespace

std::string ItemHair::UnlockKey(TypeItem type, std::int32_t position) {
    const std::string_view prefix =
        IsCategory(type) ? MyConstant::unlockPrefixes[static_cast<std::size_t>(type)] : "";
    return std::string(prefix) + std::to_string(position);
}

void ItemHair::Start() {
    Show();
    btUse->onClick.AddListener([this] { ClickUse(); });
    btUnlock->onClick.AddListener([this] { ClickUnlock(); });
    GameObject* labelObject = btUnlock->gameObject().GetChild(0);
    Text* label = labelObject ? labelObject->GetComponent<Text>() : nullptr;
    if (!label) throw std::runtime_error("ItemHair: the unlock button has no label on its first child");
    label->SetText(kUnlockLabel);
    label->fontSize = kUnlockLabelSize * CanvasScale();
    Canvas::MarkDirty();
}

float ItemHair::CanvasScale() const {
    // The canvas of the item's root: its reference width against the label's 1080-wide reference.
    const GameObject* root = &gameObject();
    while (root->parent()) root = root->parent();
    const Canvas* canvas = root->GetComponent<Canvas>();
    const float width = canvas ? canvas->referenceSize.x : kDefaultCanvasWidth;
    return width / kLabelReferenceWidth;
}

void ItemHair::Show() {
    index = gameObject().GetSiblingIndex();
    isUnlocck = Engine::Current().Prefs().GetInt(UnlockKey(typeItem, index), 0) == 1;
    btUnlock->gameObject().SetActive(!isUnlocck);
    btUse->gameObject().SetActive(isUnlocck);
}

void ItemHair::ClickUnlock() {
    ShowAdsManager& ads = *ShowAdsManager::instance;
    if (!ads.CheckShowVideoReward()) return;
    ads.ShowVideoReward();
    // The unlock is granted when the video starts, not when it ends.
    Engine::Current().Prefs().SetInt(UnlockKey(typeItem, index), 1);
    Show();
}

void ItemHair::ClickUse() {
    if (!IsCategory(typeItem)) return;
    EventDispatcherExtension::PostEvent(this, UseEventOf(typeItem), BusParam(index));
}

}  // namespace oru::game
