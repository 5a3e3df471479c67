// WebSocket client (ws and wss): I/O on one io_context that the frame loop polls, events raised in Poll().
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace oru::net {

// The one way a connection ended, when it did not close cleanly.
enum class WebSocketFault {
    BadUrl,     // not ws:// or wss://, or no host
    Resolve,    // host name not found
    Connect,    // refused or unreachable
    Tls,        // TLS handshake failed (certificate, protocol)
    Handshake,  // the HTTP upgrade was refused or never answered in time
    Dropped,    // the connection broke while open
    TooLarge,   // a message from the server past the limit
};

struct WebSocketEvents {
    std::function<void()> onOpen;
    std::function<void(const std::string& text)> onText;
    // The server closed (or answered our close): its code and reason.
    std::function<void(int code, const std::string& reason)> onClose;
    // A fault ended the connection; `message` holds no part of the address's query.
    std::function<void(WebSocketFault fault, const std::string& message)> onFault;
};

struct WebSocketOptions {
    std::chrono::milliseconds handshakeTimeout{10'000};  // connect, TLS and upgrade together
    std::size_t maxMessageBytes = 1u << 20;              // a server's message past this ends the connection
};

// Main thread only. Connect returns at once; every event of a connection is raised inside
// Poll(), in arrival order, and exactly one of onClose / onFault ends it (none after Close() was
// answered by the destructor). Messages sent before the connection is open wait for it.
class WebSocketClient {
  public:
    explicit WebSocketClient(WebSocketEvents events, WebSocketOptions options = {});
    ~WebSocketClient();  // drops the connection at once; no event after this
    WebSocketClient(const WebSocketClient&) = delete;
    WebSocketClient& operator=(const WebSocketClient&) = delete;

    // Starts connecting to `url` (ws://host[:port]/path?query or wss://...). False when the client
    // already has a connection; a bad address is reported through onFault in a later Poll().
    bool Connect(const std::string& url);
    void SendText(std::string text);
    void SendBinary(std::string bytes);
    // Sends the close frame once what is queued has gone; onClose follows when the server answers.
    void Close(int code = 1000);
    // Closes (as Close) and lets the connection finish that on its own: no event after this, and the
    // destructor leaves it be. The close handshake is bounded by the handshake time-out.
    void Release(int code = 1000);

    [[nodiscard]] bool IsOpen() const;
    [[nodiscard]] bool IsConnected() const;  // connecting or open, not yet ended
    // Messages queued and not yet written to the socket, and their bytes.
    [[nodiscard]] std::size_t QueuedMessages() const;
    [[nodiscard]] std::size_t QueuedBytes() const;
    // Takes the oldest binary message that is queued and not being written out of the queue;
    // false when there is none. Lets a streaming caller bound what waits.
    bool DropOldestBinary();

    // Runs the shared io_context's ready handlers without blocking; the frame loop calls it each
    // frame. Returns how many handlers ran.
    static std::size_t Poll();
    // Blocks for at most maxWait until a handler is ready, runs it (headless loops and tests).
    static void Wait(std::chrono::milliseconds maxWait);

    struct Session;  // opaque: the Beast stream lives in the source file

  private:
    std::shared_ptr<Session> session_;
    WebSocketEvents events_;
    WebSocketOptions options_;
};

// Polls the shared WebSocket io_context; for PollUntil in tests and the frame loop.
struct WebSocketLoop {
    std::size_t Poll() { return WebSocketClient::Poll(); }
    void Wait(std::chrono::milliseconds maxWait) { WebSocketClient::Wait(maxWait); }
};

}  // namespace oru::net
