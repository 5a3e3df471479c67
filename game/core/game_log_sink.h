// The platform libraries' log lines (cloud clients and the like), routed into the game's log.
#pragma once

#include "platform/base/log_sink.h"

namespace oru::game {

// A sink for any client that takes a LogSink: info, warning and error lines go to the engine log at the
// same level, debug lines are dropped. The clients take keys and tokens out of a line before it gets here.
LogSink GameLogSink();

}  // namespace oru::game
