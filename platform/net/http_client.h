// Asynchronous HTTP client: requests run on a libcurl multi handle that the frame loop polls.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>

#include "platform/net/http_message.h"

namespace oru::net {

// Receives the one outcome of a request, inside Poll(), on the thread that polls.
using HttpCallback = std::function<void(HttpResponse response)>;

// Not thread-safe: make, send, poll, cancel and destroy on one thread (the main thread). Nothing
// runs behind the caller's back; transfers only move, and outcomes are only delivered, in Poll().
class HttpClient {
  public:
    HttpClient();
    ~HttpClient();  // drops every request under way: no callback runs, nothing leaks
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The process-wide client that the game's frame loop polls each frame.
    [[nodiscard]] static HttpClient& Shared();

    // Starts a request and returns at once. Exactly one outcome reaches onDone in a later Poll(),
    // unless the request is cancelled first; a request refused before sending (bad method or
    // header, libcurl failure) is delivered there too, as TransportError::Invalid.
    RequestId Send(HttpRequest request, HttpCallback onDone);

    // Drops a request whose outcome has not been delivered yet; its callback will never run.
    // False when the id is unknown or already delivered.
    bool Cancel(RequestId id);

    // Moves every transfer along without blocking, then runs the callbacks of the requests that
    // ended, in the order they ended. Callbacks may send and cancel; a request they start is
    // delivered in a later Poll(). If a callback throws, the exception leaves Poll() and the
    // outcomes not yet delivered wait for the next Poll(); a Poll() from inside a callback does
    // nothing. Returns how many callbacks ran.
    std::size_t Poll();

    // Blocks for at most maxWait until a transfer has something to do (for headless loops and
    // tests; the game's frame loop does not call it).
    void Wait(std::chrono::milliseconds maxWait);

    // Requests sent and neither delivered nor cancelled.
    [[nodiscard]] std::size_t Pending() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace oru::net
