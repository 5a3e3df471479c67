// The interpreter's log hook: the host routes these lines to its own log.
#pragma once

#include <functional>
#include <string_view>

namespace oru::aiml {

enum class LogLevel { Debug, Info, Warning, Error };

using LogSink = std::function<void(LogLevel, std::string_view)>;

}  // namespace oru::aiml
