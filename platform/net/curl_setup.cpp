// Shared libcurl set-up: the one global init and the options every handle of ours carries.
#include "platform/net/curl_setup.h"

#include <cstdlib>
#include <string>

namespace oru::net::detail {
namespace {

// Loopback never goes through a proxy (tests talk to fakes on 127.0.0.1 even when http_proxy is
// set); the user's own no_proxy list is kept, since setting CURLOPT_NOPROXY replaces it.
const std::string& NoProxyList() {
    static const std::string list = [] {
        std::string out = "127.0.0.1,localhost,::1";
        for (const char* name : {"no_proxy", "NO_PROXY"}) {
            if (const char* env = std::getenv(name); env != nullptr && *env != '\0') {
                out += ',';
                out += env;
                break;
            }
        }
        return out;
    }();
    return list;
}

}  // namespace

bool EnsureCurl() noexcept {
    static const bool ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ok;
}

EasyHandle NewEasyHandle(std::chrono::milliseconds timeout) noexcept {
    if (!EnsureCurl()) return {};
    EasyHandle easy{curl_easy_init()};
    if (!easy) return {};
    CURL* h = easy.get();
    // A zero time-out means "none" to curl; ours always has one.
    const long ms = timeout.count() < 1 ? 1L : static_cast<long>(timeout.count());
    bool ok = curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
    try {
        ok = ok && curl_easy_setopt(h, CURLOPT_NOPROXY, NoProxyList().c_str()) == CURLE_OK;
    } catch (...) {
        ok = false;
    }
    ok = ok && curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, ms) == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, ms) == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_USERAGENT, "Oru/0.1") == CURLE_OK;
    if (!ok) return {};
    return easy;
}

bool AppendHeader(HeaderList& list, const char* line) noexcept {
    curl_slist* grown = curl_slist_append(list.get(), line);
    if (grown == nullptr) return false;
    (void)list.release();  // curl_slist_append returns the same head (or the new one for an empty list)
    list.reset(grown);
    return true;
}

}  // namespace oru::net::detail
