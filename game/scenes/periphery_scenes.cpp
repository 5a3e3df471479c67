// The scenes that hold the desktop chat, the web speech demo and the decorative behaviours.
#include "game/scenes/periphery_scenes.h"

#include <string>

#include "game/conversation/chat_window_example_pc.h"
#include "game/scenes/ui_builder.h"
#include "game/translation/google_text_to_speech.h"
#include "platform/engine/engine.h"
#include "platform/engine/ui/canvas.h"
#include "platform/media/audio_source.h"

namespace oru::game {
namespace {

using namespace ui::palette;

GameObject& Screen(Scene& scene, const std::string& title) {
    GameObject& root = scene.CreateObject("Canvas");
    root.AddComponent<Canvas>();
    ui::Panel(root, "Background", {0, 0, 540, 960}, kCream);
    ui::Label(root, "Title", {20, 20, 500, 48}, title, 32, kInk, Text::Align::Left, true);
    return root;
}

void BuildChatPC(SceneBuild& build) {
    Scene& scene = build.scene();
    GameObject& root = Screen(scene, "Desktop chat");
    Text& output = ui::Label(root, "robotOutput", {20, 90, 500, 300}, "", 22, kInk);
    GameObject& field = ui::Panel(root, "InputField", {10, 892, 412, 58}, Color::Rgb(0xFFFFFF), 29);
    auto& input = field.AddComponent<InputField>();
    input.placeholder = "Say something to Oru…";
    input.characterLimit = 1000;
    auto send = ui::MakeButton(root, "SendButton", {430, 892, 100, 58}, "Send", kRoseDeep,
                               Color::Rgb(0xFFFFFF), 24, 29);
    auto& chat = scene.CreateObject("ChatWindowPC").AddComponent<ChatWindowExamplePC>();
    chat.inputField = Ref<InputField>(input);
    chat.robotOutput = Ref<Text>(output);
    Ref<ChatWindowExamplePC> ref(&chat);
    send.button->onClick.AddListener([ref] { ref->SendQuestionToRobot(); });
    input.onSubmit.AddListener([ref](const std::string&) { ref->SendQuestionToRobot(); });
}

// The speech panel draws itself at the top of the screen; the canvas only gives it a background and a
// line on what it does.
void BuildWebSpeech(SceneBuild& build) {
    Scene& scene = build.scene();
    GameObject& root = scene.CreateObject("Canvas");
    root.AddComponent<Canvas>();
    ui::Panel(root, "Background", {0, 0, 540, 960}, kCream);
    ui::Label(root, "Hint", {20, 110, 500, 60}, "Web text-to-speech: type a text and press Speak", 22, kInk,
              Text::Align::Center);
    GameObject& speaker = scene.CreateObject("GoogleTextToSpeech");
    speaker.AddComponent<media::AudioSource>();
    speaker.AddComponent<GoogleTextToSpeech>();
}

}  // namespace

void RegisterPeripheryScenes(Engine& engine) {
    engine.RegisterScene(std::string(kChatPCScene), BuildChatPC);
    engine.RegisterScene(std::string(kWebSpeechScene), BuildWebSpeech);
}

}  // namespace oru::game
