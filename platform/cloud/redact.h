// Keeps secrets (keys, tokens) out of texts that may reach a log line or a caller.
#pragma once

#include <string>
#include <vector>

#include "platform/net/url.h"

namespace oru::cloud {

// Every occurrence of each secret, as it is and percent-encoded, becomes "REDACTED".
inline std::string RedactSecrets(std::string text, const std::vector<std::string>& secrets) {
    for (const std::string& secret : secrets) {
        if (secret.empty()) continue;
        for (const std::string& form : {secret, net::UrlEncode(secret)}) {
            for (auto at = text.find(form); at != std::string::npos; at = text.find(form, at))
                text.replace(at, form.size(), "REDACTED");
        }
    }
    return text;
}

}  // namespace oru::cloud
