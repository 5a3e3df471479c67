// Hooks a test world to the shared HTTP client: outcomes raised in its frames, waits on sockets.
#pragma once

#include <chrono>
#include <functional>

#include "platform/net/http_client.h"
#include "tests/support/test_world.h"

namespace oru::testing {

inline void ConnectNet(TestWorld& w) {
    w.engine().AddPoller([] { net::HttpClient::Shared().Poll(); });
}

// Steps frames until done() holds, waiting on the HTTP client's sockets between frames (never on a
// clock the logic depends on); false when the guard limit passes first.
inline bool StepUntil(TestWorld& w, const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        net::HttpClient::Shared().Wait(std::chrono::milliseconds(10));
        w.Step();
    }
    return true;
}

}  // namespace oru::testing
