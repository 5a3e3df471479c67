// Scene data of the speech front: its component, audio source and the voice panel it is wired to.
#include "game/scenes/speech_panel.h"

#include "game/scenes/ui_builder.h"
#include "game/translation/gc_text_to_speech_tutorial_example.h"
#include "game/translation/language_translator_demo.h"
#include "platform/engine/engine.h"
#include "platform/media/audio_source.h"

namespace oru::game {
namespace {

using namespace ui;
using namespace ui::palette;

// A framed control of the panel with its caption to the left.
template <class T>
T& Control(GameObject& panel, const char* name, const char* caption, float y, float x = 150, float w = 270) {
    // The caption starts at 16 and is x - 20 wide: with x = 150 it ends at 146, just short of the
    // control.
    Label(panel, std::string(name) + "Label", {16, y, x - 20, 44}, caption, 18, kInkSoft).centerVertically =
        true;
    GameObject& o = Panel(panel, name, {x, y, w, 44}, Color::Rgb(0xFFFFFF), 14);
    o.GetComponent<Image>()->borderColor = Color::Rgb(0xE9B9CB);
    o.GetComponent<Image>()->borderWidth = 2;
    // The Image and the Text go on first, so both are already on the object when T is added.
    auto& text = o.AddComponent<Text>();
    text.fontSize = 18;
    text.color = kInk;
    return o.AddComponent<T>();
}

}  // namespace

// Creates the widgets first and the component last, because its fields take Refs to finished
// widgets. Returns the component, which lives on an object of its own and not on the panel.
GC_TextToSpeech_TutorialExample& BuildSpeechFront(Scene& scene, GameObject& canvas,
                                                  LanguageTranslatorDemo* translator) {
    GameObject& panel =
        Panel(canvas, "TextToSpeechPanel", {14, 64, 434, 470}, Color::Rgb(0xFFFFFF, 0.97f), 26);
    panel.GetComponent<Image>()->borderColor = Color::Rgb(0xE9B9CB);
    panel.GetComponent<Image>()->borderWidth = 2;
    Label(panel, "Title", {24, 16, 300, 40}, "Voice", 28, kInk, Text::Align::Left, true);
    auto close = MakeButton(panel, "Close", {372, 12, 48, 48}, "×", kRose, kInk, 30, 24);
    Ref<GameObject> panelRef(panel);
    // Hides only the panel. The audio source and the speech component sit on the separate holder
    // object, so closing does not deactivate them.
    close.button->onClick.AddListener([panelRef] { panelRef->SetActive(false); });

    // Rows are 54 apart, from 68 to 392. A control that shares its row with a button is 170 wide
    // and ends at 320, the button runs from 330 to 420, and a control with the default width of
    // 270 ends at 420 too, so the right edges line up.
    auto& content = Control<InputField>(panel, "contentInputFioeld", "Text", 68, 150, 170);
    content.placeholder = "Something to say";
    auto speak = MakeButton(panel, "synthesizeButton", {330, 68, 90, 44}, "Speak", kRoseDeep,
                            Color::Rgb(0xFFFFFF), 20, 14);
    auto& pitch = Control<InputField>(panel, "pitchInputField", "Pitch", 122);
    auto& rate = Control<InputField>(panel, "speakingRateInputField", "Speaking rate", 176);
    auto& ssml = Control<Toggle>(panel, "ssmlToggle", "SSML", 230);
    auto& languages = Control<Dropdown>(panel, "languageCodesDropdown", "Language", 284, 150, 170);
    auto fetch = MakeButton(panel, "getVoicesButton", {330, 284, 90, 44}, "Voices", kSky, kInk, 20, 14);
    auto& types = Control<Dropdown>(panel, "voiceTypesDropdown", "Voice type", 338);
    auto& voices = Control<Dropdown>(panel, "voicesDropdown", "Voice", 392);
    // Texts that parse, and plain text: the game speaks out of the box.
    pitch.SetText("0");
    rate.SetText("1");
    ssml.SetIsOn(false);

    GameObject& holder = scene.CreateObject("TextToSpeech");
    // The source shares the holder with the speech component but is still wired by Ref below.
    auto& source = holder.AddComponent<media::AudioSource>();
    auto& speech = holder.AddComponent<GC_TextToSpeech_TutorialExample>();
    speech.synthesizeButton = Ref<Button>(speak.button);
    speech.getVoicesButton = Ref<Button>(fetch.button);
    speech.contentInputFioeld = Ref<InputField>(content);
    speech.pitchInputField = Ref<InputField>(pitch);
    speech.speakingRateInputField = Ref<InputField>(rate);
    speech.ssmlToggle = Ref<Toggle>(ssml);
    speech.languageCodesDropdown = Ref<Dropdown>(languages);
    speech.voiceTypesDropdown = Ref<Dropdown>(types);
    speech.voicesDropdown = Ref<Dropdown>(voices);
    speech.audioSource = Ref<media::AudioSource>(source);
    speech.languageTranslatorDemo = Ref<LanguageTranslatorDemo>(translator);
    // Done last, when everything is built and wired, so a hidden panel is as complete as a shown
    // one. Without the setting the fallback is false and the panel stays hidden.
    panel.SetActive(Engine::Current().Config().GetBool(kSpeechPanelSetting, false));
    return speech;
}

}  // namespace oru::game
