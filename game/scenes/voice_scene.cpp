// The voice input as a scene of its own: what the player says, recognized and translated on screen.
#include "game/scenes/voice_scene.h"

#include "game/app/game_manager.h"
#include "game/scenes/debug_scenes.h"
#include "game/translation/example_streaming.h"
#include "game/translation/language_translator_demo.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/widgets.h"

namespace oru::game {

void RegisterVoiceScene(Engine& engine) {
    engine.RegisterScene(std::string(kVoiceScene), [](SceneBuild& build) {
        Scene& scene = build.scene();
        // The translator front reads the switches of the app state.
        scene.CreateObject("GameManager").AddComponent<GameManager>();

        Text& resultsText = BuildScreen(scene, "Voice input");
        resultsText.SetText("Speak: what you say goes to the speech service, then on to translation.");

        auto& translator =
            scene.CreateObject("LanguageTranslatorDemo").AddComponent<LanguageTranslatorDemo>();
        translator.responText = Ref<Text>(resultsText);
        auto& voice = scene.CreateObject("ExampleStreaming").AddComponent<ExampleStreaming>();
        voice.ResultsField = Ref<Text>(resultsText);
        voice.languageTranslatorDemo = Ref<LanguageTranslatorDemo>(translator);
    });
}

}  // namespace oru::game
