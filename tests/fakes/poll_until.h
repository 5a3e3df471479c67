// Test helper: drive a polled client until a condition holds, waiting on its sockets, not a clock.
#pragma once

#include <chrono>
#include <functional>

namespace oru::fakes {

// Polls `client` (anything with Poll() and Wait(ms)) until `done()` is true; false when
// `limit` passes first. The limit only guards against a hang; no test logic rests on it.
template <typename Client>
[[nodiscard]] bool PollUntil(Client& client, const std::function<bool()>& done,
                             std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (true) {
        client.Poll();
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        client.Wait(std::chrono::milliseconds(20));
    }
}

}  // namespace oru::fakes
