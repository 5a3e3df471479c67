// Scenes of their own for the desktop chat, the web speech demo and the decorative behaviours, opened
// with `oru --scene ChatbotPC`, `GoogleTextToSpeech` or `Decorations`.
#pragma once

#include <string_view>

namespace oru {
class Engine;
}

namespace oru::game {

inline constexpr std::string_view kChatPCScene = "ChatbotPC";
inline constexpr std::string_view kWebSpeechScene = "GoogleTextToSpeech";
inline constexpr std::string_view kDecorationsScene = "Decorations";

void RegisterPeripheryScenes(Engine& engine);

}  // namespace oru::game
