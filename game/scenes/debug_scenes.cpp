// The two database debug screens: a canvas with a title and one text that shows what the screen prints.
#include "game/scenes/debug_scenes.h"

#include <string>

#include "game/app/game_manager.h"
#include "game/screens/create_db_script.h"
#include "game/screens/existing_db_script.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/widgets.h"

namespace oru::game {
namespace {

// Shows on its text every log line written while the screen is open: the card screen only logs, and a
// failure of either screen (which the engine logs) should be seen too.
class DebugLogView : public Behaviour {
  public:
    Ref<Text> view;

    void Update() override {
        std::vector<LogLine> lines = capture_.Lines();
        if (lines.empty()) return;
        capture_.Clear();
        std::string shown = view->text();
        for (const LogLine& line : lines) {
            shown += '\n';
            if (line.level == LogLevel::Warning) shown += "[warning] ";
            if (line.level == LogLevel::Error) shown += "[error] ";
            shown += line.text;
        }
        view->SetText(std::move(shown));
    }

  private:
    LogCapture capture_;
};

}  // namespace

Text& BuildScreen(Scene& scene, std::string_view title) {
    GameObject& root = scene.CreateObject("Canvas");
    root.AddComponent<Canvas>();
    GameObject& bg = root.CreateChild("Background");
    bg.rect.SetStretch(0, 0, 0, 0);
    bg.AddComponent<Image>().color = Color::Rgb(0xF4F1F8);
    GameObject& heading = root.CreateChild("Title");
    heading.rect.SetFixed(20, 20, 500, 48);
    auto& h = heading.AddComponent<Text>();
    h.SetText(std::string(title));
    h.fontSize = 32;
    h.bold = true;
    h.color = Color::Rgb(0x6B4E71);
    GameObject& body = root.CreateChild("DebugText");
    body.rect.SetStretch(20, 80, 20, 20);
    auto& text = body.AddComponent<Text>();
    text.fontSize = 18;
    text.color = Color::Rgb(0x2B2B33);
    return text;
}

void RegisterDebugScenes(Engine& engine) {
    engine.RegisterScene(std::string(kCreateDBScene), [](SceneBuild& build) {
        Scene& scene = build.scene();
        // The screen reads the demo store of the app state; opened on its own it brings one.
        scene.CreateObject("GameManager").AddComponent<GameManager>();
        Text& text = BuildScreen(scene, kCreateDBScene);
        scene.CreateObject("CreateDBScript").AddComponent<CreateDBScript>().DebugText = Ref<Text>(text);
    });
    engine.RegisterScene(std::string(kExistingDBScene), [](SceneBuild& build) {
        Scene& scene = build.scene();
        Text& text = BuildScreen(scene, kExistingDBScene);
        GameObject& screen = scene.CreateObject("ExistingDBScript");
        screen.AddComponent<DebugLogView>().view = Ref<Text>(text);
        screen.AddComponent<ExistingDBScript>().DebugText = Ref<Text>(text);
    });
}

}  // namespace oru::game
