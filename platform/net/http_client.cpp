// Asynchronous HTTP client: requests run on a libcurl multi handle that the frame loop polls.
#include "platform/net/http_client.h"

#include <algorithm>
#include <deque>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/net/curl_setup.h"

namespace oru::net {
namespace {

// Runs HTTP transfers on one libcurl multi handle and hands each outcome to its callback. Send
// puts a configured Transfer in active, or a refused one straight in ready. Poll drives curl,
// whose callbacks fill the response, lets Finish move ended transfers from active to ready, then
// swaps ready into delivering and runs the callbacks. Curl holds raw pointers into the Transfer,
// so it must stay at one address, and its easy handle must leave the multi handle before it is
// freed.
struct Transfer {
    RequestId id = 0;
    detail::EasyHandle easy;
    detail::HeaderList headers;
    std::string requestBody;  // curl reads it in place, so it lives as long as the transfer
    std::size_t maxBody = 0;
    // Set by OnBody so that Finish can tell the size limit from other write failures, which curl
    // reports with the same code.
    bool tooLarge = false;
    HttpResponse response;
    HttpCallback callback;
    // Curl writes its detailed message here; an empty text makes Finish fall back to the general
    // one for the code.
    char errorText[CURL_ERROR_SIZE] = {};
};

using TransferPtr = std::unique_ptr<Transfer>;

bool IsTokenChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

// The empty check is needed because all_of is true for an empty range.
bool IsToken(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), IsTokenChar);
}

// A line break inside a header value would end that header and start another one in the request.
bool HasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// Returns a view into the caller's buffer, so it must be copied before that buffer goes: "
// text/html\r\n" gives "text/html".
std::string_view TrimLine(std::string_view line) {
    while (!line.empty() &&
           (line.back() == '\r' || line.back() == '\n' || line.back() == ' ' || line.back() == '\t'))
        line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    return line;
}

// Curl calls this once per complete header line, without a terminating zero. Returning anything
// but the full length aborts the transfer.
size_t OnHeaderLine(char* data, size_t size, size_t count, void* user) {
    const size_t length = size * count;
    auto* transfer = static_cast<Transfer*>(user);
    const std::string_view line(data, length);
    try {
        if (line.starts_with("HTTP/")) {
            transfer->response.headers.clear();  // a new response (after a redirect or a 100)
        } else if (const size_t colon = line.find(':'); colon != std::string_view::npos) {
            transfer->response.headers.emplace_back(std::string(TrimLine(line.substr(0, colon))),
                                                    std::string(TrimLine(line.substr(colon + 1))));
        }
    } catch (...) {
        return 0;  // out of memory: abort this transfer, not the process
    }
    return length;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    const size_t length = size * count;
    auto* transfer = static_cast<Transfer*>(user);
    // The body arrives in pieces, so the limit is checked before each append. With maxBody 10 and
    // 8 bytes held, a piece of 2 fits and a piece of 3 aborts the transfer.
    if (transfer->response.body.size() + length > transfer->maxBody) {
        transfer->tooLarge = true;
        return 0;
    }
    try {
        transfer->response.body.append(data, length);
    } catch (...) {
        return 0;
    }
    return length;
}

TransportError Classify(CURLcode code) {
    switch (code) {
        case CURLE_OK:
            return TransportError::None;
        case CURLE_OPERATION_TIMEDOUT:
            return TransportError::TimedOut;
        case CURLE_COULDNT_CONNECT:
            return TransportError::Connect;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return TransportError::NameLookup;
        case CURLE_URL_MALFORMAT:
            return TransportError::Invalid;
        default:
            return TransportError::Other;
    }
}

// Applies the request to the transfer's easy handle; an empty string means it is ready to go.
std::string Configure(Transfer& t, HttpRequest& request) {
    std::string method = request.method;
    // Upper-cases ASCII letters only, whatever the locale, so that "post" takes the POST branch
    // below.
    std::transform(method.begin(), method.end(), method.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    if (!IsToken(method)) return "invalid request method";
    for (const auto& [name, value] : request.headers) {
        if (!IsToken(name) || HasLineBreak(value)) return "invalid request header";
    }

    t.easy = detail::NewEasyHandle(request.timeout);
    if (!t.easy) return "could not make a transfer";
    CURL* h = t.easy.get();
    t.requestBody = std::move(request.body);
    t.maxBody = request.maxResponseBytes;

    // "Expect:" stops curl from waiting for a 100 Continue before larger bodies.
    bool ok = detail::AppendHeader(t.headers, "Expect:");
    for (const auto& [name, value] : request.headers) {
        // "Name;" is curl's spelling of a header sent with an empty value.
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        // Curl copies the line, so the local string may go after each round.
        ok = ok && detail::AppendHeader(t.headers, line.c_str());
    }
    if (!ok) return "out of memory";

    ok = curl_easy_setopt(h, CURLOPT_URL, request.url.c_str()) == CURLE_OK;
    // The order of these branches matters. HEAD comes first, so a body given with it is not sent.
    // A body on another method goes through POSTFIELDS, which turns the request into a POST, and
    // CUSTOMREQUEST then puts the name back: PUT with a body takes both steps, DELETE without one
    // only the last branch.
    if (method == "HEAD") {
        ok = ok && curl_easy_setopt(h, CURLOPT_NOBODY, 1L) == CURLE_OK;
    } else if (method == "POST" || !t.requestBody.empty()) {
        ok = ok && curl_easy_setopt(h, CURLOPT_POSTFIELDS, t.requestBody.data()) == CURLE_OK;
        // With an explicit size curl does not look for a terminating zero, so the body may contain
        // zero bytes.
        ok = ok && curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE,
                                    static_cast<curl_off_t>(t.requestBody.size())) == CURLE_OK;
        if (method != "POST")
            ok = ok && curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, method.c_str()) == CURLE_OK;
    } else if (method == "GET") {
        ok = ok && curl_easy_setopt(h, CURLOPT_HTTPGET, 1L) == CURLE_OK;
    } else {
        ok = ok && curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, method.c_str()) == CURLE_OK;
    }
    ok = ok && curl_easy_setopt(h, CURLOPT_HTTPHEADER, t.headers.get()) == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L) == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L) == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "") == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &OnHeaderLine) == CURLE_OK;
    // The address stays valid after Configure because Send moves the owning pointer, not the
    // Transfer itself.
    ok = ok && curl_easy_setopt(h, CURLOPT_HEADERDATA, &t) == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &OnBody) == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_WRITEDATA, &t) == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_ERRORBUFFER, t.errorText) == CURLE_OK;
    // Lets Poll get from curl's completion message back to the Transfer.
    ok = ok && curl_easy_setopt(h, CURLOPT_PRIVATE, &t) == CURLE_OK;
    if (!ok) return "could not set up the transfer";
    return {};
}

// Drops whatever part of a response had arrived, so a failed request never shows a status or half
// a body. The response id stays, for the callback to match.
void Fail(Transfer& t, TransportError kind, std::string text) {
    t.response.status = 0;
    t.response.headers.clear();
    t.response.body.clear();
    t.response.transportError = kind;
    t.response.error = std::move(text);
}

}  // namespace

struct HttpClient::Impl {
    CURLM* multi = nullptr;
    RequestId nextId = 1;
    std::unordered_map<RequestId, TransferPtr> active;
    std::deque<TransferPtr> ready;       // ended, waiting for the delivery step of a Poll()
    std::deque<TransferPtr> delivering;  // the batch the current Poll() is delivering
    bool polling = false;

    // Active handles are detached first, then freed, and the multi handle goes last. Transfers in
    // the two queues have already given up their easy handles.
    ~Impl() {
        for (auto& [id, transfer] : active) curl_multi_remove_handle(multi, transfer->easy.get());
        active.clear();
        if (multi != nullptr) curl_multi_cleanup(multi);
    }

    void Finish(Transfer* t, CURLcode code) {
        curl_multi_remove_handle(multi, t->easy.get());
        auto found = active.find(t->id);
        if (found == active.end()) return;
        // Ownership is taken before the entry is erased; otherwise the erase would free t, which
        // is still used below.
        TransferPtr owned = std::move(found->second);
        active.erase(found);
        // Tested before the code, because OnBody's abort would otherwise be classified as Other.
        if (t->tooLarge) {
            Fail(*t, TransportError::TooLarge, "response body over " + std::to_string(t->maxBody) + " bytes");
        } else if (code != CURLE_OK) {
            Fail(*t, Classify(code), t->errorText[0] != '\0' ? t->errorText : curl_easy_strerror(code));
        } else {
            curl_easy_getinfo(t->easy.get(), CURLINFO_RESPONSE_CODE, &t->response.status);
        }
        owned->easy.reset();  // free the connection's handle now; the outcome is plain data
        owned->headers.reset();
        ready.push_back(std::move(owned));
    }

    static bool Erase(std::deque<TransferPtr>& queue, RequestId id) {
        const auto it =
            std::find_if(queue.begin(), queue.end(), [&](const TransferPtr& t) { return t->id == id; });
        if (it == queue.end()) return false;
        queue.erase(it);
        return true;
    }
};

// When libcurl cannot start, multi stays null and Send refuses each request with an error outcome.
HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {
    if (detail::EnsureCurl()) impl_->multi = curl_multi_init();
}

HttpClient::~HttpClient() = default;

HttpClient& HttpClient::Shared() {
    static HttpClient client;
    return client;
}

RequestId HttpClient::Send(HttpRequest request, HttpCallback onDone) {
    auto transfer = std::make_unique<Transfer>();
    const RequestId id = impl_->nextId++;
    transfer->id = id;
    transfer->response.id = id;
    transfer->callback = std::move(onDone);
    std::string problem =
        impl_->multi == nullptr ? "libcurl is not available" : Configure(*transfer, request);
    if (problem.empty() && curl_multi_add_handle(impl_->multi, transfer->easy.get()) != CURLM_OK) {
        problem = "could not start the transfer";
    }
    // A refusal is queued like any other outcome, so the callback never runs inside Send and the
    // caller has the id first.
    if (!problem.empty()) {
        transfer->easy.reset();
        Fail(*transfer, TransportError::Invalid, std::move(problem));
        impl_->ready.push_back(std::move(transfer));
        return id;
    }
    impl_->active.emplace(id, std::move(transfer));
    return id;
}

bool HttpClient::Cancel(RequestId id) {
    if (auto found = impl_->active.find(id); found != impl_->active.end()) {
        curl_multi_remove_handle(impl_->multi, found->second->easy.get());
        impl_->active.erase(found);
        return true;
    }
    // Searching delivering too lets a callback cancel a later request of the same batch: while 3
    // of the batch 3, 4, 5 is being delivered, cancelling 5 works, but cancelling 3 returns false
    // because it has left the queue.
    return Impl::Erase(impl_->ready, id) || Impl::Erase(impl_->delivering, id);
}

std::size_t HttpClient::Poll() {
    Impl& d = *impl_;
    if (d.polling) return 0;  // a callback polling again would deliver out of order
    if (d.multi != nullptr && !d.active.empty()) {
        int running = 0;
        curl_multi_perform(d.multi, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(d.multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            char* owner = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
            // The result is read before Finish runs, since detaching the handle invalidates the
            // message.
            if (owner != nullptr) d.Finish(reinterpret_cast<Transfer*>(owner), message->data.result);
        }
    }

    // Only what has ended so far: requests sent by the callbacks below wait for the next Poll().
    std::swap(d.delivering, d.ready);
    // After the swap ready is empty, because Restore drains delivering whenever a Poll ends.
    d.polling = true;
    struct Restore {
        Impl& d;
        ~Restore() {
            // After a throwing callback the rest of the batch stays first in line.
            while (!d.delivering.empty()) {
                // Moving from the back to the front keeps the order: with 4, 5 left over and 6
                // newly in ready, the queue becomes 4, 5, 6.
                d.ready.push_front(std::move(d.delivering.back()));
                d.delivering.pop_back();
            }
            d.polling = false;
        }
    } restore{d};
    std::size_t delivered = 0;
    while (!d.delivering.empty()) {
        // The transfer leaves the queue before its callback runs, so a callback that throws is not
        // run again by the next Poll.
        TransferPtr t = std::move(d.delivering.front());
        d.delivering.pop_front();
        HttpCallback callback = std::move(t->callback);
        HttpResponse response = std::move(t->response);
        t.reset();
        // Counts the outcome even when the request had no callback.
        ++delivered;
        if (callback) callback(std::move(response));
    }
    return delivered;
}

void HttpClient::Wait(std::chrono::milliseconds maxWait) {
    // Outcomes already in ready need no network event, so sleeping would only delay them. Wait
    // itself delivers nothing; a Poll must follow.
    if (impl_->multi == nullptr || !impl_->ready.empty() || impl_->active.empty()) return;
    int events = 0;
    curl_multi_poll(impl_->multi, nullptr, 0, static_cast<int>(std::max<long long>(0, maxWait.count())),
                    &events);
}

// A request whose callback is running is no longer counted, but the rest of its batch is.
std::size_t HttpClient::Pending() const {
    return impl_->active.size() + impl_->ready.size() + impl_->delivering.size();
}

}  // namespace oru::net
