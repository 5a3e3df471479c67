// Blocking connectivity probe: does a GET of this address answer with a success status?
#include "platform/net/http_probe.h"

#include "platform/net/curl_setup.h"

namespace oru::net {
namespace {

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

}  // namespace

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
    const CURLcode result = curl_easy_perform(h);
    if (state.success) return true;  // stopped on purpose after a 2xx status line and headers
    if (result != CURLE_OK) return false;
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    return status >= 200 && status < 300;
}

}  // namespace oru::net
