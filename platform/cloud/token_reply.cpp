// The token service's answer to an API-key exchange: a bearer token and its lifetime, or why not.
#include "platform/cloud/token_reply.h"

#include <cstdint>
#include <nlohmann/json.hpp>

#include "platform/cloud/json_fields.h"

namespace oru::cloud {
namespace {

using nlohmann::json;

// When a reply gives no lifetime, renew soon rather than trust a token for an hour.
constexpr std::chrono::seconds kUnknownLifetime{600};

}  // namespace

TokenReply ParseTokenReply(long status, std::string_view body) {
    TokenReply out;
    const json root = json::parse(body, nullptr, /*allow_exceptions=*/false);
    const bool object = !root.is_discarded() && root.is_object();
    if (status < 200 || status >= 300) {
        out.error = "HTTP " + std::to_string(status);
        if (object) {
            const std::string message = StringAt(root, "errorMessage");
            const std::string code = StringAt(root, "errorCode");
            if (!message.empty()) out.error += ": " + message;
            if (!code.empty()) out.error += " (" + code + ")";
        }
        return out;
    }
    if (!object) {
        out.error = "the token service's reply is not a JSON object";
        return out;
    }
    out.token = StringAt(root, "access_token");
    if (out.token.empty()) {
        out.error = "the token service's reply holds no access_token";
        return out;
    }
    out.lifetime = kUnknownLifetime;
    if (const auto in = root.find("expires_in");
        in != root.end() && in->is_number() && in->get<double>() > 0) {
        out.lifetime = std::chrono::milliseconds(static_cast<std::int64_t>(in->get<double>() * 1000));
    } else if (const auto at = root.find("expiration"); at != root.end() && at->is_number()) {
        const auto left = std::chrono::seconds(static_cast<std::int64_t>(at->get<double>())) -
                          std::chrono::duration_cast<std::chrono::seconds>(
                              std::chrono::system_clock::now().time_since_epoch());
        if (left.count() > 0) out.lifetime = left;
    }
    return out;
}

}  // namespace oru::cloud
