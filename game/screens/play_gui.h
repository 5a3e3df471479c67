// A debug panel: one button per named animation, each playing that clip on every listed object.
#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/gui/gui_content.h"

namespace oru::game {

class PlayGUI : public Cloneable<PlayGUI> {
  public:
    // The objects whose Animation plays; each carries one.
    std::vector<Ref<GameObject>> transforms;
    // One button each; a content's text is also the name of the clip it plays.
    std::vector<GUIContent> GUIContents;

    void OnGUI() override;
};

}  // namespace oru::game
