// Blocking connectivity probe: does a GET of this address answer with a success status?
#pragma once

#include <chrono>
#include <string>

namespace oru::net {

struct ProbeOptions {
    std::chrono::milliseconds timeout{10'000};  // the whole probe, connect and redirects included
    bool followRedirects = true;                // a site's root page often moves to https first
};

// Blocks the calling thread until a response's headers are in, then stops without reading the
// body. True only for a 2xx status; false on every failure (no network, lookup, refused or broken
// connection, time-out, error status). Never throws and logs nothing.
[[nodiscard]] bool ProbeUrl(const std::string& url, const ProbeOptions& options = {}) noexcept;

}  // namespace oru::net
