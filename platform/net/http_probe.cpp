// Blocking connectivity probe: does a GET of this address answer with a success status?
#include "platform/net/http_probe.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/net/curl_setup.h"

namespace oru::net {
namespace {

using Clock = std::chrono::steady_clock;

ProbeWaitHook& WaitHook() {
    static ProbeWaitHook hook;
    return hook;
}

struct ProbeState {
    CURL* easy = nullptr;
    bool success = false;
};

// Called per header line; the blank line closes one response's headers. Redirect responses let
// curl go on; the final one decides, and the transfer stops there (returning 0 aborts it).
size_t OnHeaderLine(char* data, size_t size, size_t count, void* user) {
    const size_t length = size * count;
    const bool endOfHeaders =
        (length == 2 && data[0] == '\r' && data[1] == '\n') || (length == 1 && data[0] == '\n');
    if (!endOfHeaders) return length;
    auto* state = static_cast<ProbeState*>(user);
    long status = 0;
    curl_easy_getinfo(state->easy, CURLINFO_RESPONSE_CODE, &status);
    if (status >= 200 && status < 300) {
        state->success = true;
        return 0;
    }
    return length;
}

// Any body that reaches us belongs to the final response, which has been judged already.
size_t OnBody(char*, size_t, size_t, void*) {
    return 0;
}

// One call of the installed hook. A hook that throws cannot say "go on", so that counts as a stop
// request. A probe started from inside the hook waits without it rather than pumping again.
class HookCall {
  public:
    explicit HookCall(ProbeWaitHook hook) : hook_(std::move(hook)) {}
    explicit operator bool() const { return static_cast<bool>(hook_); }
    bool operator()() const noexcept {
        if (inside_) return true;
        inside_ = true;
        bool goOn = false;
        try {
            goOn = hook_();
        } catch (...) {
            goOn = false;
        }
        inside_ = false;
        return goOn;
    }

  private:
    ProbeWaitHook hook_;
    static inline bool inside_ = false;
};

// The transfer runs on a multi handle of its own so that the wait can be cut into slices with the
// hook between them; the easy handle leaves the multi handle before either is freed.
class Transfer {
  public:
    Transfer(CURLM* multi, CURL* easy) : multi_(multi), easy_(easy) {
        added_ = multi_ != nullptr && curl_multi_add_handle(multi_, easy_) == CURLM_OK;
    }
    ~Transfer() {
        if (added_) curl_multi_remove_handle(multi_, easy_);
        if (multi_ != nullptr) curl_multi_cleanup(multi_);
    }
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    bool Added() const { return added_; }

    // Runs the transfer to its end, calling `hook` between slices. The transfer's result, or
    // nothing when the hook asked to stop or the multi interface failed.
    std::optional<CURLcode> Run(const HookCall& hook) {
        Clock::time_point nextLook = Clock::now() + kProbeWaitInterval;
        for (;;) {
            int running = 0;
            if (curl_multi_perform(multi_, &running) != CURLM_OK) return std::nullopt;
            if (running == 0) break;
            if (hook && Clock::now() >= nextLook) {
                if (!hook()) return std::nullopt;
                nextLook = Clock::now() + kProbeWaitInterval;
            }
            // curl wakes sooner for its own timers (the time-out among them) and for socket activity.
            const auto slice = std::chrono::duration_cast<std::chrono::milliseconds>(nextLook - Clock::now());
            const int waitMs =
                static_cast<int>(std::clamp<long long>(slice.count(), 0, kProbeWaitInterval.count()));
            if (curl_multi_poll(multi_, nullptr, 0, waitMs, nullptr) != CURLM_OK) return std::nullopt;
        }
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &left))
            if (message->msg == CURLMSG_DONE && message->easy_handle == easy_) return message->data.result;
        return std::nullopt;
    }

  private:
    CURLM* multi_;
    CURL* easy_;
    bool added_ = false;
};

}  // namespace

ProbeWaitHook SetProbeWaitHook(ProbeWaitHook hook) {
    return std::exchange(WaitHook(), std::move(hook));
}

bool ProbeUrl(const std::string& url, const ProbeOptions& options) noexcept {
    detail::EasyHandle easy = detail::NewEasyHandle(options.timeout);
    if (!easy) return false;
    CURL* h = easy.get();
    ProbeState state{h, false};
    bool ok = curl_easy_setopt(h, CURLOPT_URL, url.c_str()) == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_HTTPGET, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, options.followRedirects ? 1L : 0L) == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L) == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &OnHeaderLine) == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_HEADERDATA, &state) == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &OnBody) == CURLE_OK;
    if (!ok) return false;
    try {
        Transfer transfer(curl_multi_init(), h);
        if (!transfer.Added()) return false;
        const std::optional<CURLcode> result = transfer.Run(HookCall(WaitHook()));
        if (!result) return false;
        if (state.success) return true;  // stopped on purpose after a 2xx status line and headers
        if (*result != CURLE_OK) return false;
    } catch (...) {
        return false;  // no memory for the hook's copy
    }
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    return status >= 200 && status < 300;
}

}  // namespace oru::net
