// Blocking connectivity probe: does a GET of this address answer with a success status?
#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace oru::net {

struct ProbeOptions {
    // The whole probe, connect and redirects included. A connectivity check that takes longer than
    // this has its answer anyway: the network is not usable.
    std::chrono::milliseconds timeout{3'000};
    bool followRedirects = true;  // a site's root page often moves to https first
};

// What a waiting probe does between looks at its transfer. The app installs one that keeps its
// window answering and tells whether to go on: false is a stop request (window closed, a signal),
// which ends the wait at once with a false answer. Called on the probing thread, first after one
// interval, then about once an interval while the transfer is unfinished.
using ProbeWaitHook = std::function<bool()>;
inline constexpr std::chrono::milliseconds kProbeWaitInterval{16};

// Installs the hook for every later probe (an empty one: the probe just waits). Returns the old one.
ProbeWaitHook SetProbeWaitHook(ProbeWaitHook hook);

// Blocks the calling thread until a response's headers are in, then stops without reading the
// body. True only for a 2xx status; false on every failure (no network, lookup, refused or broken
// connection, time-out, error status) and on a stop request of the wait hook. Never throws and
// logs nothing.
[[nodiscard]] bool ProbeUrl(const std::string& url, const ProbeOptions& options = {}) noexcept;

}  // namespace oru::net
