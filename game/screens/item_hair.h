// One item of a wardrobe shop panel: locked until a rewarded video starts, then a use button.
#pragma once

#include <cstdint>
#include <string>

#include "game/core/types.h"
#include "platform/engine/component.h"
#include "platform/engine/ui/widgets.h"

namespace oru::game {

class ItemHair : public Behaviour {
  public:
    Ref<Button> btUnlock;  // its first child carries the label
    Ref<Button> btUse;
    std::int32_t index = 0;
    bool isUnlocck = false;
    TypeItem typeItem = TypeItem::Hair;

    void Start() override;

    // The unlock flag's key: the category's prefix and the item's position ("keyHairItem3").
    static std::string UnlockKey(TypeItem type, std::int32_t position);

    static constexpr const char* kUnlockLabel = "watch video to unlock";
    // The label's size on a 1080x1920 reference canvas; scaled to the canvas the item sits on.
    static constexpr float kUnlockLabelSize = 75.0f;
    static constexpr float kLabelReferenceWidth = 1080.0f;

  private:
    void Show();
    void ClickUnlock();
    void ClickUse();
    float CanvasScale() const;
};

}  // namespace oru::game
