// The ids of the messages objects send one another over the scene's event bus.
#pragma once

namespace oru::game {

enum class EventID : int {
    None = 0,
    // 1 to 7 keep their numbers only: nothing in the game posts or hears them.
    OnMarineShoot = 1,
    OnBulletHit = 2,
    OnHelicopterDead = 3,
    OnHelicopterEscaped = 4,
    OnUpdateCoin = 5,
    OnLose = 6,
    OnWin = 7,
    OnTranslate = 8,
    OnTranslateAnser = 9,
    OnPostTextToSpeed = 10,
    OnUseHair = 11,
    OnUseEye = 12,
    OnUseTop = 13,
    OnUseBottom = 14,
    OnUseUnderwear = 15,
    OnUseSocks = 16,
    OnUseShoes = 17,
    OnUseBg = 18,
    OnAddTextChatOutput = 19,
    OnAddTextChatInput = 20,
    OnFailTranslateAnser = 21,
    OnTranslateTextSuccess = 22,
};

}  // namespace oru::game
