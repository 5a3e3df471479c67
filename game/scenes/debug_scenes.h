// The database debug screens as scenes of their own, opened with `oru --scene CreateDBScript` or
// `ExistingDBScript`.
#pragma once

#include <string_view>

namespace oru {
class Engine;
}

namespace oru::game {

inline constexpr std::string_view kCreateDBScene = "CreateDBScript";
inline constexpr std::string_view kExistingDBScene = "ExistingDBScript";

void RegisterDebugScenes(Engine& engine);

}  // namespace oru::game
