// The game's scenes, registered by name with the engine.
#pragma once

#include <string_view>

namespace oru {
class Engine;
}

namespace oru::game {

// The scene the game opens with.
inline constexpr std::string_view kStartScene = "SceneMenu";

void RegisterScenes(Engine& engine);

}  // namespace oru::game
