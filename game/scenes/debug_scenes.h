// The database debug screens as scenes of their own, opened with `oru --scene CreateDBScript` or
// `ExistingDBScript`.
#pragma once

#include <string_view>

namespace oru {
class Engine;
class Scene;
class Text;
}  // namespace oru

namespace oru::game {

inline constexpr std::string_view kCreateDBScene = "CreateDBScript";
inline constexpr std::string_view kExistingDBScene = "ExistingDBScript";

void RegisterDebugScenes(Engine& engine);

// A plain screen: canvas, background, title and one text filling the rest; answers the text.
Text& BuildScreen(Scene& scene, std::string_view title);

}  // namespace oru::game
