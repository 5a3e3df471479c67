// spdlog file events that keep a log file and its rotated copies readable by their owner only.
#pragma once

#include <fcntl.h>
#include <spdlog/common.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace oru {

// A log tells what the player said and who she is. Each file is made 0600 before spdlog opens it, and
// set so once open (a file left by an older run would keep its mode otherwise). For the spdlog file
// sinks' event handlers argument; only libraries that link spdlog include this.
inline spdlog::file_event_handlers OwnerOnlyLogFileEvents() {
    spdlog::file_event_handlers handlers;
    handlers.before_open = [](const spdlog::filename_t& name) {
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd >= 0) ::close(fd);
    };
    handlers.after_open = [](const spdlog::filename_t&, std::FILE* file) { ::fchmod(::fileno(file), 0600); };
    return handlers;
}

}  // namespace oru
