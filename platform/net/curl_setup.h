// Shared libcurl set-up: the one global init and the options every handle of ours carries.
#pragma once

#include <curl/curl.h>

#include <chrono>
#include <memory>

namespace oru::net::detail {

struct EasyDeleter {
    void operator()(CURL* handle) const noexcept { curl_easy_cleanup(handle); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;

struct HeaderListDeleter {
    void operator()(curl_slist* list) const noexcept { curl_slist_free_all(list); }
};
using HeaderList = std::unique_ptr<curl_slist, HeaderListDeleter>;

// Runs curl_global_init once per process; false when libcurl could not start.
[[nodiscard]] bool EnsureCurl() noexcept;

// A new easy handle with no signals, loopback kept off any proxy, http(s) only, and the given
// overall time-out (which also bounds the connect). Empty when libcurl cannot make one.
[[nodiscard]] EasyHandle NewEasyHandle(std::chrono::milliseconds timeout) noexcept;

// Appends one header line, keeping the list in its owner; false when curl is out of memory.
[[nodiscard]] bool AppendHeader(HeaderList& list, const char* line) noexcept;

}  // namespace oru::net::detail
