// Where a platform library sends its log lines; the host decides what reaches the console or a file.
#pragma once

#include <functional>
#include <string_view>

namespace oru {

enum class SinkLevel { Debug, Info, Warning, Error };

// Lines never hold a key or token: the libraries redact them before calling.
using LogSink = std::function<void(SinkLevel level, std::string_view line)>;

}  // namespace oru
