// WebSocket client on Boost.Beast (ws, and wss over OpenSSL); the only file that includes Beast.
#include "platform/net/websocket_client.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <deque>
#include <optional>
#include <utility>  // before asio's awaitable header, for g++ 12

namespace oru::net {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

asio::io_context& Io() {
    // Never destroyed: connections dropped at exit may still hold handlers on it.
    static auto* io = new asio::io_context(1);
    return *io;
}

asio::ssl::context& TlsContext() {
    static auto* context = [] {
        auto* made = new asio::ssl::context(asio::ssl::context::tls_client);
        made->set_default_verify_paths();
        made->set_verify_mode(asio::ssl::verify_peer);
        made->set_options(asio::ssl::context::no_sslv2 | asio::ssl::context::no_sslv3 |
                          asio::ssl::context::no_tlsv1 | asio::ssl::context::no_tlsv1_1);
        return made;
    }();
    return *context;
}

std::string ReasonText(const websocket::close_reason& reason) {
    return std::string(reason.reason.data(), reason.reason.size());
}

struct ParsedUrl {
    bool tls = false;
    std::string host, port, target, hostHeader;
};

std::optional<ParsedUrl> ParseUrl(std::string_view url) {
    ParsedUrl parsed;
    if (url.starts_with("wss://")) {
        parsed.tls = true;
        url.remove_prefix(6);
    } else if (url.starts_with("ws://")) {
        url.remove_prefix(5);
    } else {
        return std::nullopt;
    }
    const auto slash = url.find_first_of("/?");
    std::string_view authority = url.substr(0, slash);
    parsed.target = slash == std::string_view::npos ? "/" : std::string(url.substr(slash));
    if (parsed.target.front() == '?') parsed.target.insert(0, "/");
    if (authority.find('@') != std::string_view::npos) return std::nullopt;
    parsed.hostHeader = std::string(authority);
    const auto colon = authority.rfind(':');
    if (colon != std::string_view::npos) {
        parsed.port = std::string(authority.substr(colon + 1));
        authority = authority.substr(0, colon);
        if (parsed.port.empty() || parsed.port.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
    } else {
        parsed.port = parsed.tls ? "443" : "80";
    }
    if (authority.empty()) return std::nullopt;
    parsed.host = std::string(authority);
    return parsed;
}

}  // namespace

struct WebSocketClient::Session {
    struct Message {
        bool text;
        std::string data;
    };

    virtual ~Session() = default;
    virtual void Start(ParsedUrl url) = 0;
    virtual void Pump() = 0;
    virtual void Drop() = 0;

    void Fault(WebSocketFault fault, const std::string& message) {
        if (ended) return;
        ended = true;
        open = false;
        if (events && events->onFault) events->onFault(fault, message);
    }
    void Closed(int code, const std::string& reason) {
        if (ended) return;
        ended = true;
        open = false;
        if (events && events->onClose) events->onClose(code, reason);
    }

    WebSocketEvents* events = nullptr;  // cleared when the client goes
    WebSocketOptions options;
    std::deque<Message> queue;
    std::size_t queuedBytes = 0;
    bool open = false, ended = false, writing = false, closeWanted = false, closing = false;
    int closeCode = 1000;
};

namespace {

template <class Ws>
struct SessionOf final : WebSocketClient::Session, std::enable_shared_from_this<SessionOf<Ws>> {
    template <class... Args>
    explicit SessionOf(Args&&... args) : ws(std::forward<Args>(args)...), resolver(Io()) {}

    static constexpr bool kTls = !std::is_same_v<Ws, websocket::stream<beast::tcp_stream>>;

    void Start(ParsedUrl parsed) override {
        url = std::move(parsed);
        resolver.async_resolve(
            url.host, url.port,
            [self = this->shared_from_this()](beast::error_code ec, tcp::resolver::results_type r) {
                self->OnResolve(ec, std::move(r));
            });
    }

    void OnResolve(beast::error_code ec, const tcp::resolver::results_type& results) {
        if (ended) return;
        if (ec) return Fault(WebSocketFault::Resolve, "cannot resolve the host: " + ec.message());
        beast::get_lowest_layer(ws).expires_after(options.handshakeTimeout);
        beast::get_lowest_layer(ws).async_connect(
            results, [self = this->shared_from_this()](beast::error_code connectEc, const tcp::endpoint&) {
                self->OnConnect(connectEc);
            });
    }

    void OnConnect(beast::error_code ec) {
        if (ended) return;
        if (ec == beast::error::timeout) return Fault(WebSocketFault::Connect, "connecting timed out");
        if (ec) return Fault(WebSocketFault::Connect, "cannot connect: " + ec.message());
        if constexpr (kTls) {
            SSL* ssl = ws.next_layer().native_handle();
            if (!SSL_set_tlsext_host_name(ssl, url.host.c_str()))
                return Fault(WebSocketFault::Tls, "TLS set-up failed");
            ws.next_layer().set_verify_callback(asio::ssl::host_name_verification(url.host));
            ws.next_layer().async_handshake(
                asio::ssl::stream_base::client, [self = this->shared_from_this()](beast::error_code tlsEc) {
                    if (self->ended) return;
                    if (tlsEc)
                        return self->Fault(WebSocketFault::Tls, "TLS handshake failed: " + tlsEc.message());
                    self->Upgrade();
                });
        } else {
            Upgrade();
        }
    }

    void Upgrade() {
        beast::get_lowest_layer(ws).expires_never();
        websocket::stream_base::timeout timeouts{};
        timeouts.handshake_timeout = options.handshakeTimeout;
        timeouts.idle_timeout = websocket::stream_base::none();
        timeouts.keep_alive_pings = false;
        ws.set_option(timeouts);
        ws.read_message_max(options.maxMessageBytes);
        ws.async_handshake(url.hostHeader, url.target,
                           [self = this->shared_from_this()](beast::error_code ec) {
                               if (self->ended) return;
                               if (ec)
                                   return self->Fault(WebSocketFault::Handshake,
                                                      "WebSocket upgrade failed: " + ec.message());
                               self->open = true;
                               if (self->events && self->events->onOpen) self->events->onOpen();
                               self->Read();
                               self->Pump();
                           });
    }

    void Read() {
        ws.async_read(buffer, [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
            self->OnRead(ec);
        });
    }

    void OnRead(beast::error_code ec) {
        if (ended) return;
        if (ec == websocket::error::closed) return Closed(ws.reason().code, ReasonText(ws.reason()));
        if (ec == websocket::error::buffer_overflow)
            return Fault(WebSocketFault::TooLarge, "a message from the server is too large");
        if (ec == asio::error::operation_aborted && closing) return;  // our close ends it
        if (ec) return Fault(WebSocketFault::Dropped, "connection lost: " + ec.message());
        const bool text = ws.got_text();
        std::string data = beast::buffers_to_string(buffer.data());
        buffer.consume(buffer.size());
        if (text && events && events->onText) events->onText(data);
        if (!ended) Read();
    }

    void Pump() override {
        if (!open || ended || writing || closing) return;
        if (queue.empty()) {
            if (!closeWanted) return;
            closing = true;
            ws.async_close(websocket::close_reason(static_cast<std::uint16_t>(closeCode)),
                           [self = this->shared_from_this()](beast::error_code ec) {
                               if (self->ended) return;
                               if (ec && ec != websocket::error::closed)
                                   return self->Fault(WebSocketFault::Dropped,
                                                      "closing failed: " + ec.message());
                               self->Closed(self->ws.reason().code ? self->ws.reason().code : self->closeCode,
                                            ReasonText(self->ws.reason()));
                           });
            return;
        }
        writing = true;
        inFlight = std::move(queue.front());
        queue.pop_front();
        queuedBytes -= inFlight.data.size();
        ws.text(inFlight.text);
        ws.async_write(asio::buffer(inFlight.data),
                       [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
                           self->writing = false;
                           if (self->ended) return;
                           if (ec)
                               return self->Fault(WebSocketFault::Dropped, "sending failed: " + ec.message());
                           self->Pump();
                       });
    }

    void Drop() override {
        events = nullptr;
        ended = true;
        resolver.cancel();
        beast::error_code ignored;
        beast::get_lowest_layer(ws).socket().close(ignored);
    }

    Ws ws;
    tcp::resolver resolver;
    Message inFlight;  // apart from the queue, so dropping queued messages never moves its bytes
    beast::flat_buffer buffer;
    ParsedUrl url;
};

using PlainSession = SessionOf<websocket::stream<beast::tcp_stream>>;
using TlsSession = SessionOf<websocket::stream<beast::ssl_stream<beast::tcp_stream>>>;

}  // namespace

WebSocketClient::WebSocketClient(WebSocketEvents events, WebSocketOptions options)
    : events_(std::move(events)), options_(options) {}

WebSocketClient::~WebSocketClient() {
    if (session_) session_->Drop();
}

bool WebSocketClient::Connect(const std::string& url) {
    if (session_ && !session_->ended) return false;
    if (session_) session_->Drop();
    const std::optional<ParsedUrl> parsed = ParseUrl(url);
    if (!parsed) {
        std::shared_ptr<Session> failed = std::make_shared<PlainSession>(Io());
        failed->events = &events_;
        session_ = failed;
        asio::post(Io(),
                   [failed] { failed->Fault(WebSocketFault::BadUrl, "not a ws:// or wss:// address"); });
        return true;
    }
    if (parsed->tls)
        session_ = std::make_shared<TlsSession>(Io(), TlsContext());
    else
        session_ = std::make_shared<PlainSession>(Io());
    session_->events = &events_;
    session_->options = options_;
    session_->Start(*parsed);
    return true;
}

void WebSocketClient::SendText(std::string text) {
    if (!session_ || session_->ended || session_->closeWanted) return;
    session_->queuedBytes += text.size();
    session_->queue.push_back({true, std::move(text)});
    session_->Pump();
}

void WebSocketClient::SendBinary(std::string bytes) {
    if (!session_ || session_->ended || session_->closeWanted) return;
    session_->queuedBytes += bytes.size();
    session_->queue.push_back({false, std::move(bytes)});
    session_->Pump();
}

void WebSocketClient::Close(int code) {
    if (!session_ || session_->ended || session_->closeWanted) return;
    session_->closeWanted = true;
    session_->closeCode = code;
    if (!session_->open) {
        // Not open yet: nothing to say goodbye to.
        session_->Drop();
        return;
    }
    session_->Pump();
}

void WebSocketClient::Release(int code) {
    Close(code);
    if (!session_) return;
    session_->events = nullptr;
    // Its pending handlers hold it until the close ends; a connection with none is gone already.
    session_.reset();
}

bool WebSocketClient::IsOpen() const {
    return session_ && session_->open && !session_->ended;
}
bool WebSocketClient::IsConnected() const {
    return session_ && !session_->ended;
}
std::size_t WebSocketClient::QueuedMessages() const {
    return session_ ? session_->queue.size() : 0;
}
std::size_t WebSocketClient::QueuedBytes() const {
    return session_ ? session_->queuedBytes : 0;
}

bool WebSocketClient::DropOldestBinary() {
    if (!session_) return false;
    auto& queue = session_->queue;
    for (auto it = queue.begin(); it != queue.end(); ++it) {
        if (it->text) continue;
        session_->queuedBytes -= it->data.size();
        queue.erase(it);
        return true;
    }
    return false;
}

std::size_t WebSocketClient::Poll() {
    asio::io_context& io = Io();
    if (io.stopped()) io.restart();
    return io.poll();
}

void WebSocketClient::Wait(std::chrono::milliseconds maxWait) {
    asio::io_context& io = Io();
    if (io.stopped()) io.restart();
    io.run_one_for(maxWait);
}

}  // namespace oru::net
