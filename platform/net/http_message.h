// Plain data of one HTTP exchange: the request we send and the outcome we hand back.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace oru::net {

// Header lines in the order sent or received; names keep their spelling, lookups ignore case.
using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// The first header of that name (ASCII case-insensitive), or nullptr.
[[nodiscard]] const std::string* FindHeader(const HttpHeaders& headers, std::string_view name);

using RequestId = std::uint64_t;

struct HttpRequest {
    std::string method = "GET";  // any token: GET, POST, PUT, DELETE, HEAD, ...
    std::string url;
    HttpHeaders headers;
    std::string body;                           // sent when not empty (always for POST, even empty)
    std::chrono::milliseconds timeout{30'000};  // the whole exchange, connect included
    bool followRedirects = false;
    std::size_t maxResponseBytes = 32u << 20;  // a larger body ends the request as a transport error
};

enum class TransportError {
    None,        // a response came; look at the status
    TimedOut,    // the time-out ran out before the response was complete
    Connect,     // refused or unreachable
    NameLookup,  // the host name did not resolve
    TooLarge,    // the body passed maxResponseBytes
    Invalid,     // the request itself was refused before sending (bad method, header, URL)
    Other,       // broken connection, garbage that is not HTTP, TLS failure, ...
};

struct HttpResponse {
    RequestId id = 0;
    long status = 0;      // 0 when no response came
    HttpHeaders headers;  // of the final response
    std::string body;
    TransportError transportError = TransportError::None;
    std::string error;  // transport error text; empty when a response came

    [[nodiscard]] bool HasResponse() const { return transportError == TransportError::None; }
    [[nodiscard]] bool IsSuccess() const { return HasResponse() && status >= 200 && status < 300; }
};

}  // namespace oru::net
