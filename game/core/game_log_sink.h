// The platform libraries' log lines (cloud clients and the like), routed into the game's log.
#pragma once

#include "platform/base/log_sink.h"

namespace oru::game {

// A sink for any library that takes a LogSink: lines from `lowest` up go to the engine log at the same
// level, debug lines are always dropped. The libraries take keys and tokens out of a line before it
// gets here.
LogSink GameLogSink(SinkLevel lowest = SinkLevel::Info);

}  // namespace oru::game
