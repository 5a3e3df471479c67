// The token service's answer to an API-key exchange: a bearer token and its lifetime, or why not.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace oru::cloud {

struct TokenReply {
    std::string token;                      // empty when the answer gives none
    std::chrono::milliseconds lifetime{0};  // from "expires_in", else "expiration"; 10 min when neither
    std::string error;                      // why there is no token; empty on success
};

// Reads one answer (status and body); never throws. The error text may quote the body's message.
[[nodiscard]] TokenReply ParseTokenReply(long status, std::string_view body);

}  // namespace oru::cloud
