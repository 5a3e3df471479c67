// The cloud clients' log lines, routed into the game's log.
#pragma once

#include "platform/cloud/log_sink.h"

namespace oru::game {

// A sink for any cloud client (SetLogSink): info, warning and error lines go to the engine log at the
// same level, debug lines are dropped. The clients take keys and tokens out of a line before it gets here.
cloud::LogSink CloudLogToEngine();

}  // namespace oru::game
