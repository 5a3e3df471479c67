// PlayGUI's pass: a "box" group of layout buttons.
#include "game/screens/play_gui.h"

#include "platform/engine/animation.h"
#include "platform/engine/gui/gui.h"

namespace oru::game {

void PlayGUI::OnGUI() {
    Gui* gui = CurrentGui();
    if (!gui) return;  // a headless run draws no GUI
    gui->BeginVertical("box");
    for (const GUIContent& content : GUIContents) {
        if (!gui->LayoutButton(content.text)) continue;
        for (const Ref<GameObject>& t : transforms) t->GetComponent<Animation>()->Play(content.text);
    }
    gui->EndVertical();
}

}  // namespace oru::game
