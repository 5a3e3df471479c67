// Fake Speech to Text recognize endpoint: a Beast WebSocket server on a thread of its own.
#include "tests/fakes/fake_recognize_server.h"

#include <sys/socket.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <nlohmann/json.hpp>
#include <utility>

namespace oru::fakes {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

struct FakeRecognizeServer::Impl {
    asio::io_context io;
    tcp::acceptor acceptor{io};
    std::thread thread;
    std::atomic<bool> stopping{false};
    std::atomic<int> currentFd{-1};
    unsigned short port = 0;

    mutable std::mutex mutex;
    std::vector<Step> script;
    bool silent = false;
    std::vector<std::string> targets, starts, problems;
    std::string audio;
    std::size_t frames = 0;
    int stops = 0, connections = 0;
    std::vector<int> closeCodes;

    void Serve() {
        while (!stopping) {
            tcp::socket socket(io);
            beast::error_code ec;
            acceptor.accept(socket, ec);
            if (ec || stopping) return;
            currentFd = socket.native_handle();
            {
                std::lock_guard lock(mutex);
                ++connections;
            }
            Session(std::move(socket));
            currentFd = -1;
        }
    }

    void Check(const std::string& start) {
        const nlohmann::json json = nlohmann::json::parse(start, nullptr, false);
        std::lock_guard lock(mutex);
        starts.push_back(start);
        if (!json.is_object()) return problems.push_back("start message is not JSON");
        if (json.value("action", "") != "start") problems.push_back("no start action");
        if (json.value("content-type", "") != kContentType) problems.push_back("content-type");
    }

    void Session(tcp::socket socket) {
        bool beSilent;
        {
            std::lock_guard lock(mutex);
            beSilent = silent;
        }
        beast::error_code ec;
        if (beSilent) {
            char byte;
            socket.read_some(asio::buffer(&byte, 1), ec);  // until the client or Stop hangs up
            while (!ec && !stopping) socket.read_some(asio::buffer(&byte, 1), ec);
            return;
        }
        beast::flat_buffer buffer;
        beast::http::request<beast::http::string_body> request;
        beast::http::read(socket, buffer, request, ec);
        if (ec) return;
        {
            std::lock_guard lock(mutex);
            targets.emplace_back(request.target());
        }
        websocket::stream<tcp::socket> ws(std::move(socket));
        ws.accept(request, ec);
        if (ec) return;
        std::vector<Step> steps;
        {
            std::lock_guard lock(mutex);
            steps = script;
        }
        std::size_t next = 0, received = 0;
        bool started = false;
        while (!stopping) {
            beast::flat_buffer message;
            ws.read(message, ec);
            if (ec == websocket::error::closed) {
                std::lock_guard lock(mutex);
                closeCodes.push_back(ws.reason().code);
                return;
            }
            if (ec) return;
            const std::string data = beast::buffers_to_string(message.data());
            if (ws.got_text()) {
                if (!started) {
                    started = true;
                    Check(data);
                    ws.text(true);
                    ws.write(asio::buffer(std::string(R"({"state":"listening"})")), ec);
                } else if (nlohmann::json::parse(data, nullptr, false).value("action", "") == "stop") {
                    std::lock_guard lock(mutex);
                    ++stops;
                }
            } else {
                received += data.size();
                std::lock_guard lock(mutex);
                audio += data;
                ++frames;
            }
            while (next < steps.size() && received >= steps[next].afterAudioBytes && started) {
                const Step step = steps[next++];
                if (!step.text.empty()) {
                    ws.text(true);
                    ws.write(asio::buffer(step.text), ec);
                }
                if (step.drop) {
                    beast::get_lowest_layer(ws).shutdown(tcp::socket::shutdown_both, ec);
                    beast::get_lowest_layer(ws).close(ec);
                    return;
                }
                if (step.closeCode != 0) {
                    ws.close(websocket::close_reason(static_cast<std::uint16_t>(step.closeCode)), ec);
                    // Drain until the client answers the close.
                    while (!ec) {
                        beast::flat_buffer rest;
                        ws.read(rest, ec);
                    }
                    return;
                }
            }
        }
    }
};

FakeRecognizeServer::FakeRecognizeServer() : impl_(std::make_unique<Impl>()) {}
FakeRecognizeServer::~FakeRecognizeServer() {
    Stop();
}

bool FakeRecognizeServer::Start() {
    beast::error_code ec;
    const tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
    impl_->acceptor.open(endpoint.protocol(), ec);
    if (!ec) impl_->acceptor.bind(endpoint, ec);
    if (!ec) impl_->acceptor.listen(16, ec);
    if (ec) return false;
    impl_->port = impl_->acceptor.local_endpoint().port();
    impl_->thread = std::thread([this] { impl_->Serve(); });
    return true;
}

void FakeRecognizeServer::Stop() {
    if (!impl_->thread.joinable()) return;
    impl_->stopping = true;
    ::shutdown(impl_->acceptor.native_handle(), SHUT_RDWR);
    if (const int fd = impl_->currentFd; fd >= 0) ::shutdown(fd, SHUT_RDWR);
    impl_->thread.join();
    beast::error_code ec;
    impl_->acceptor.close(ec);
}

std::string FakeRecognizeServer::BaseUrl() const {
    return "ws://127.0.0.1:" + std::to_string(impl_->port);
}

void FakeRecognizeServer::Script(std::vector<Step> steps) {
    std::lock_guard lock(impl_->mutex);
    impl_->script = std::move(steps);
}
void FakeRecognizeServer::SetSilent(bool silent) {
    std::lock_guard lock(impl_->mutex);
    impl_->silent = silent;
}

#define ORU_FAKE_READ(type, name, field)     \
    type FakeRecognizeServer::name() const { \
        std::lock_guard lock(impl_->mutex);  \
        return impl_->field;                 \
    }
ORU_FAKE_READ(std::vector<std::string>, Targets, targets)
ORU_FAKE_READ(std::vector<std::string>, StartMessages, starts)
ORU_FAKE_READ(std::vector<std::string>, Problems, problems)
ORU_FAKE_READ(std::size_t, AudioBytes, audio.size())
ORU_FAKE_READ(std::size_t, AudioFrames, frames)
ORU_FAKE_READ(std::string, Audio, audio)
ORU_FAKE_READ(int, StopActions, stops)
ORU_FAKE_READ(std::vector<int>, CloseCodes, closeCodes)
ORU_FAKE_READ(int, Connections, connections)
#undef ORU_FAKE_READ

std::string FakeRecognizeServer::Result(int index, bool final,
                                        const std::vector<std::pair<std::string, double>>& alternatives) {
    nlohmann::json alts = nlohmann::json::array();
    for (const auto& [transcript, confidence] : alternatives) {
        nlohmann::json alt{{"transcript", transcript}};
        if (final) alt["confidence"] = confidence;
        alts.push_back(alt);
    }
    return nlohmann::json{{"result_index", index}, {"results", {{{"alternatives", alts}, {"final", final}}}}}
        .dump();
}

}  // namespace oru::fakes
