// The platform libraries' log lines (cloud clients and the like), routed into the game's log.
#include "game/core/game_log_sink.h"

#include "platform/engine/log.h"

namespace oru::game {

LogSink GameLogSink(SinkLevel lowest) {
    return [lowest](SinkLevel level, std::string_view line) {
        if (level < lowest) return;
        switch (level) {
            case SinkLevel::Debug:
                return;
            case SinkLevel::Info:
                Log::Info(line);
                return;
            case SinkLevel::Warning:
                Log::Warning(line);
                return;
            case SinkLevel::Error:
                Log::Error(line);
                return;
        }
    };
}

}  // namespace oru::game
