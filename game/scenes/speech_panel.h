// Scene data of the speech front: its component, audio source and the voice panel it is wired to.
#pragma once

#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"

namespace oru::game {

class LanguageTranslatorDemo;
class GC_TextToSpeech_TutorialExample;

// The setting that shows the voice panel when the play screen opens ("speech.panel = 1", or
// ORU_SPEECH_PANEL=1); the panel is a tool for a person trying voices, hidden from players.
inline constexpr const char* kSpeechPanelSetting = "speech.panel";

// Puts the speech front on the scene and its panel (hidden unless the setting asks) on `canvas`.
GC_TextToSpeech_TutorialExample& BuildSpeechFront(Scene& scene, GameObject& canvas,
                                                  LanguageTranslatorDemo* translator);

}  // namespace oru::game
