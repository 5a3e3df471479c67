// The cloud clients' log lines, routed into the game's log.
#include "game/translation/cloud_log.h"

#include "platform/engine/log.h"

namespace oru::game {

// Maps each cloud log level to the engine log call that matches it and discards debug lines. The
// lambda captures nothing, so the sink depends on no object's lifetime.
cloud::LogSink CloudLogToEngine() {
    return [](cloud::LogLevel level, const std::string& line) {
        switch (level) {
            case cloud::LogLevel::Debug:
                return;
            case cloud::LogLevel::Info:
                Log::Info(line);
                return;
            case cloud::LogLevel::Warning:
                Log::Warning(line);
                return;
            case cloud::LogLevel::Error:
                Log::Error(line);
                return;
        }
    };
}

}  // namespace oru::game
