// Scriptable HTTP server on 127.0.0.1 for tests: routes with canned or computed replies, stalls,
// dropped connections and garbage, and a record of every request it received.
#include "tests/fakes/fake_http_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>

namespace oru::fakes {
namespace {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

const std::string* Find(const FakeHeaders& list, std::string_view name, bool ignoreCase) {
    for (const auto& [key, value] : list) {
        if (ignoreCase ? EqualsIgnoreCase(key, name) : key == name) return &value;
    }
    return nullptr;
}

// What the handler wants done with the connection instead of httplib's normal answer. The
// handler runs on the thread that serves the connection, so a thread-local reaches it.
struct Connection {
    int socket = -1;
    FakeAction action = FakeAction::Answer;
    std::string garbage;
    bool dropped = false;
};
thread_local Connection* t_connection = nullptr;

void DropSocket(int fd) {
    ::shutdown(fd, SHUT_RDWR);
}

// The socket stream httplib reads requests from and writes answers to, with a hook that turns an
// answer into a dropped connection or garbage.
class ScriptedStream final : public httplib::Stream {
  public:
    ScriptedStream(Connection& connection, int timeoutMs) : c_(connection), timeoutMs_(timeoutMs) {}

    bool is_readable() const override { return begin_ < end_ || WaitFor(POLLIN); }
    bool is_writable() const override { return WaitFor(POLLOUT); }

    ssize_t read(char* ptr, size_t size) override {
        if (c_.dropped) return -1;
        if (begin_ == end_) {
            if (!WaitFor(POLLIN)) return -1;
            const ssize_t n = ::recv(c_.socket, buffer_, sizeof buffer_, 0);
            if (n <= 0) return n;
            begin_ = 0;
            end_ = static_cast<size_t>(n);
        }
        const size_t n = std::min(size, end_ - begin_);
        std::memcpy(ptr, buffer_ + begin_, n);
        begin_ += n;
        return static_cast<ssize_t>(n);
    }

    ssize_t write(const char* ptr, size_t size) override {
        if (c_.dropped) return -1;
        if (c_.action != FakeAction::Answer) {
            if (c_.action == FakeAction::Garbage) {
                (void)::send(c_.socket, c_.garbage.data(), c_.garbage.size(), MSG_NOSIGNAL);
            }
            c_.dropped = true;
            DropSocket(c_.socket);
            return -1;
        }
        if (!WaitFor(POLLOUT)) return -1;
        return ::send(c_.socket, ptr, size, MSG_NOSIGNAL);
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override { Name(::getpeername, ip, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { Name(::getsockname, ip, port); }
    socket_t socket() const override { return c_.socket; }

  private:
    bool WaitFor(short events) const {
        pollfd p{c_.socket, events, 0};
        return ::poll(&p, 1, timeoutMs_) > 0 && (p.revents & (events | POLLHUP)) != 0;
    }

    void Name(int (*get)(int, sockaddr*, socklen_t*), std::string& ip, int& port) const {
        sockaddr_in address{};
        socklen_t length = sizeof address;
        if (get(c_.socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) return;
        char text[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
        ip = text;
        port = ntohs(address.sin_port);
    }

    Connection& c_;
    int timeoutMs_;
    char buffer_[4096] = {};
    size_t begin_ = 0;
    size_t end_ = 0;
};

}  // namespace

const std::string* RecordedRequest::Header(std::string_view name) const {
    return Find(headers, name, true);
}
const std::string* RecordedRequest::Query(std::string_view name) const {
    return Find(query, name, false);
}

FakeReply FakeReply::Status(int status, std::string body) {
    FakeReply reply;
    reply.status = status;
    reply.body = std::move(body);
    reply.contentType = "text/plain";
    return reply;
}

FakeReply FakeReply::Json(int status, std::string json) {
    FakeReply reply;
    reply.status = status;
    reply.body = std::move(json);
    return reply;
}

FakeReply FakeReply::Act(FakeAction action) {
    FakeReply reply;
    reply.action = action;
    return reply;
}

struct FakeHttpServer::State {
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    std::map<std::pair<std::string, std::string>, Handler> routes;
    std::vector<RecordedRequest> requests;
    bool stopping = false;
    unsigned stallGeneration = 0;
};

// httplib's server with our own connection loop, so that a reply can drop the connection or
// send garbage instead of an answer, and so that Stop() never waits on an idle keep-alive.
class FakeHttpServer::Server final : public httplib::Server {
  public:
    explicit Server(std::shared_ptr<State> state) : state_(std::move(state)) {}

    // httplib listens with a backlog of 5: a burst of connects would overflow it and wait out a
    // SYN retransmission. Listening again on the bound socket only widens the queue.
    void WidenBacklog() { (void)::listen(svr_sock_, 256); }

  private:
    bool process_and_close_socket(socket_t sock) override {
        Connection connection;
        connection.socket = sock;
        ScriptedStream stream(connection, 5000);
        t_connection = &connection;
        bool ok = true;
        for (int served = 0; served < 100 && ok && !connection.dropped && WaitForNextRequest(sock);
             ++served) {
            connection.action = FakeAction::Answer;
            bool closed = false;
            ok = process_request(stream, served == 99, closed, nullptr) && !closed;
        }
        t_connection = nullptr;
        ::shutdown(sock, SHUT_RDWR);
        ::close(sock);
        return ok;
    }

    // Idle keep-alive connections wait in short slices so that Stop() ends them promptly.
    bool WaitForNextRequest(int sock) const {
        for (int slice = 0; slice < 250; ++slice) {
            if (svr_sock_ == INVALID_SOCKET) return false;
            pollfd p{sock, POLLIN, 0};
            const int ready = ::poll(&p, 1, 20);
            if (ready > 0) return true;
            if (ready < 0 && errno != EINTR) return false;
        }
        return false;
    }

    std::shared_ptr<State> state_;
};

FakeHttpServer::FakeHttpServer() : state_(std::make_shared<State>()) {}

FakeHttpServer::~FakeHttpServer() {
    Stop();
}

void FakeHttpServer::Route(const std::string& method, const std::string& path, FakeReply reply) {
    Route(method, path, Handler([reply = std::move(reply)](const RecordedRequest&) { return reply; }));
}

void FakeHttpServer::Route(const std::string& method, const std::string& path, Handler handler) {
    std::lock_guard lock(state_->mutex);
    state_->routes[{method, path}] = std::move(handler);
}

bool FakeHttpServer::Start() {
    if (server_) return true;
    server_ = std::make_unique<Server>(state_);
    // Each connection holds a worker while it lives (stalls, keep-alive), so tests that open many
    // at once need more than httplib's default handful. httplib owns and deletes the queue.
    server_->new_task_queue = [] { return new httplib::ThreadPool(64); };
    std::shared_ptr<State> state = state_;
    auto handle = [state](const httplib::Request& req, httplib::Response& res) {
        RecordedRequest record;
        record.method = req.method;
        record.path = req.path;
        record.target = req.target;
        record.body = req.body;
        for (const auto& [name, value] : req.headers) record.headers.emplace_back(name, value);
        // httplib keeps parameters sorted by name; the target keeps the order they came in.
        for (const auto& [name, value] : req.params) record.query.emplace_back(name, value);

        Handler handler;
        {
            std::lock_guard lock(state->mutex);
            state->requests.push_back(record);
            // HEAD is served by the GET route, as a real server does.
            const std::string method = req.method == "HEAD" ? "GET" : req.method;
            if (auto found = state->routes.find({method, req.path}); found != state->routes.end()) {
                handler = found->second;
            }
        }
        state->changed.notify_all();

        FakeReply reply = handler ? handler(record) : FakeReply::Status(404, "no route");
        std::unique_lock lock(state->mutex);
        if (reply.delay.count() > 0) {
            state->changed.wait_for(lock, reply.delay, [&] { return state->stopping; });
        }
        if (reply.action == FakeAction::Stall || reply.action == FakeAction::RawThenStall) {
            if (reply.action == FakeAction::RawThenStall && t_connection != nullptr) {
                (void)::send(t_connection->socket, reply.garbage.data(), reply.garbage.size(), MSG_NOSIGNAL);
            }
            const unsigned generation = state->stallGeneration;
            state->changed.wait(lock,
                                [&] { return state->stopping || state->stallGeneration != generation; });
            reply.action = FakeAction::CloseWithoutAnswer;
        }
        lock.unlock();
        if (reply.action != FakeAction::Answer && t_connection != nullptr) {
            t_connection->action = reply.action;
            t_connection->garbage = reply.garbage;
            return;
        }
        res.status = reply.status;
        for (const auto& [name, value] : reply.headers) res.set_header(name, value);
        res.set_content(reply.body, reply.contentType.c_str());
    };
    const std::string any = ".*";
    server_->Get(any, handle);
    server_->Post(any, handle);
    server_->Put(any, handle);
    server_->Patch(any, handle);
    server_->Delete(any, handle);
    server_->Options(any, handle);

    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) {
        server_.reset();
        port_ = 0;
        return false;
    }
    server_->WidenBacklog();
    thread_ = std::thread([server = server_.get()] { server->listen_after_bind(); });
    // stop() is a no-op until the loop runs, so wait for it before handing the server out.
    while (!server_->is_running()) std::this_thread::yield();
    return true;
}

void FakeHttpServer::Stop() {
    if (!server_) return;
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
    }
    state_->changed.notify_all();
    server_->stop();
    if (thread_.joinable()) thread_.join();
    server_.reset();
}

std::string FakeHttpServer::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

std::vector<RecordedRequest> FakeHttpServer::Requests() const {
    std::lock_guard lock(state_->mutex);
    return state_->requests;
}

std::size_t FakeHttpServer::RequestCount() const {
    std::lock_guard lock(state_->mutex);
    return state_->requests.size();
}

bool FakeHttpServer::WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(state_->mutex);
    return state_->changed.wait_for(lock, timeout, [&] { return state_->requests.size() >= count; });
}

void FakeHttpServer::ReleaseStalls() {
    {
        std::lock_guard lock(state_->mutex);
        ++state_->stallGeneration;
    }
    state_->changed.notify_all();
}

StallingListener::~StallingListener() {
    for (const int fd : fillers_) ::close(fd);
    if (listener_ >= 0) ::close(listener_);
}

bool StallingListener::Start() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listener_ < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0) return false;
    // A backlog of 0 holds one finished handshake; with that slot taken, the kernel drops every
    // further SYN, so a new connect neither succeeds nor is refused.
    if (::listen(listener_, 0) != 0) return false;
    if (::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) return false;
    port_ = ntohs(address.sin_port);
    for (int i = 0; i < 2; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        if (fd < 0) return false;
        fillers_.push_back(fd);
        (void)::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    }
    return true;
}

std::string StallingListener::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

int RefusedPort() {
    // Port 1 (tcpmux) is privileged and unused here: a port freed by us could be taken at once by
    // another test's server running in parallel.
    return 1;
}

}  // namespace oru::fakes
