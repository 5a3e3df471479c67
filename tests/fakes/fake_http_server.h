// Scriptable HTTP server on 127.0.0.1 for tests: routes with canned or computed replies, stalls,
// dropped connections and garbage, and a record of every request it received.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace oru::fakes {

using FakeHeaders = std::vector<std::pair<std::string, std::string>>;

struct RecordedRequest {
    std::string method;
    std::string path;    // decoded, without the query
    std::string target;  // path and query exactly as sent
    FakeHeaders query;   // decoded query parameters, in order
    FakeHeaders headers;
    std::string body;

    [[nodiscard]] const std::string* Header(std::string_view name) const;  // case-insensitive
    [[nodiscard]] const std::string* Query(std::string_view name) const;
};

enum class FakeAction {
    Answer,              // send status, headers and body
    CloseWithoutAnswer,  // drop the connection before a single byte of response
    Garbage,             // send `garbage` (not HTTP) and drop the connection
    Stall,               // never answer; the connection stays open until ReleaseStalls() or Stop()
    RawThenStall,        // send `garbage` as it is (say, a status line and half a body), then stall
};

struct FakeReply {
    int status = 200;
    FakeHeaders headers;
    std::string body;
    std::string contentType = "application/json; charset=UTF-8";
    std::chrono::milliseconds delay{0};  // before answering; cut short by Stop()
    FakeAction action = FakeAction::Answer;
    std::string garbage = "\x16\x03\x01 this is not an HTTP response\r\n\r\n";  // also the raw bytes

    [[nodiscard]] static FakeReply Status(int status, std::string body = {});
    [[nodiscard]] static FakeReply Json(int status, std::string json);
    [[nodiscard]] static FakeReply Act(FakeAction action);
};

class FakeHttpServer {
  public:
    using Handler = std::function<FakeReply(const RecordedRequest&)>;

    FakeHttpServer();
    ~FakeHttpServer();  // stops
    FakeHttpServer(const FakeHttpServer&) = delete;
    FakeHttpServer& operator=(const FakeHttpServer&) = delete;

    // Routes match the method and the exact path (query ignored); a later route replaces an
    // earlier one. Unrouted requests get 404. Set routes before or while running.
    void Route(const std::string& method, const std::string& path, FakeReply reply);
    void Route(const std::string& method, const std::string& path, Handler handler);

    // Listens on a free port of 127.0.0.1; false when it could not.
    [[nodiscard]] bool Start();
    void Stop();  // ends stalls and delays, closes every connection, joins the thread

    [[nodiscard]] int Port() const { return port_; }
    [[nodiscard]] std::string BaseUrl() const;  // "http://127.0.0.1:PORT"

    [[nodiscard]] std::vector<RecordedRequest> Requests() const;
    [[nodiscard]] std::size_t RequestCount() const;
    // Blocks until `count` requests have arrived (true) or the time is up (false).
    [[nodiscard]] bool WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const;
    void ReleaseStalls();  // stalled requests end by dropping their connection

  private:
    class Server;
    struct State;
    std::unique_ptr<Server> server_;
    std::shared_ptr<State> state_;
    std::thread thread_;
    int port_ = 0;
};

// A port whose listener never accepts and whose accept queue is full, so that a connect to it
// hangs until the client's own time-out.
class StallingListener {
  public:
    StallingListener() = default;
    ~StallingListener();
    StallingListener(const StallingListener&) = delete;
    StallingListener& operator=(const StallingListener&) = delete;

    [[nodiscard]] bool Start();
    [[nodiscard]] int Port() const { return port_; }
    [[nodiscard]] std::string BaseUrl() const;

  private:
    int listener_ = -1;
    std::vector<int> fillers_;
    int port_ = 0;
};

// A port on 127.0.0.1 that nothing listens on: a connect is refused at once.
[[nodiscard]] int RefusedPort();

}  // namespace oru::fakes
