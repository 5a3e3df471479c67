// Scene registration: every scene the game can open.
#include "game/scenes/scenes.h"

#include "platform/engine/engine.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/widgets.h"

namespace oru::game {

void RegisterScenes(Engine& engine) {
    engine.RegisterScene(std::string(kStartScene), [](SceneBuild& build) {
        GameObject& root = build.scene().CreateObject("Canvas");
        root.AddComponent<Canvas>();
        GameObject& bg = root.CreateChild("Background");
        bg.rect.SetStretch(0, 0, 0, 0);
        bg.AddComponent<Image>().color = Color::Rgb(0xFBE7EF);
        GameObject& title = root.CreateChild("Title");
        title.rect.SetFixed(0, 380, 540, 120);
        auto& t = title.AddComponent<Text>();
        t.SetText("Oru");
        t.fontSize = 72;
        t.bold = true;
        t.align = Text::Align::Center;
        t.color = Color::Rgb(0x6B4E71);
    });
}

}  // namespace oru::game
