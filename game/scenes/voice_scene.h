// The voice input as a scene of its own, opened with `oru --scene VoiceInput`: it records the
// microphone and streams it to the speech service, so it runs only when the player asks for it.
#pragma once

#include <string_view>

namespace oru {
class Engine;
}

namespace oru::game {

inline constexpr std::string_view kVoiceScene = "VoiceInput";

void RegisterVoiceScene(Engine& engine);

}  // namespace oru::game
