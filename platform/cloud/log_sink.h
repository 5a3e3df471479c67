// Where the cloud clients send their log lines; the game decides what reaches the console or a file.
#pragma once

#include <functional>
#include <string>

namespace oru::cloud {

enum class LogLevel { Debug, Info, Warning, Error };

// Lines never hold a key or token: the clients redact them before calling.
using LogSink = std::function<void(LogLevel level, const std::string& line)>;

}  // namespace oru::cloud
