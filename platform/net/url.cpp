// URL helpers: percent-encoding, form bodies, and secrets kept out of logged addresses.
#include "platform/net/url.h"

#include <algorithm>

namespace oru::net {
namespace {

constexpr std::string_view kRedacted = "REDACTED";

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decodes %XX (and '+' as a space, as forms do) so that "k%65y" is still recognised as "key".
std::string PercentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            const int hi = HexValue(text[i + 1]);
            const int lo = HexValue(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += text[i] == '+' ? ' ' : text[i];
    }
    return out;
}

template <typename Names>
std::string Redact(std::string_view url, const Names& names) {
    const auto isSecret = [&](std::string_view name) {
        const std::string decoded = PercentDecode(name);
        return std::any_of(names.begin(), names.end(), [&](std::string_view n) { return n == decoded; });
    };
    const size_t fragmentAt = std::min(url.find('#'), url.size());
    const size_t queryAt = std::min(url.substr(0, fragmentAt).find('?'), fragmentAt);

    // Scheme and authority: hide a password in "scheme://user:password@host".
    std::string out;
    std::string_view head = url.substr(0, queryAt);
    if (const size_t schemeEnd = head.find("://"); schemeEnd != std::string_view::npos) {
        const size_t authorityAt = schemeEnd + 3;
        const size_t authorityEnd = std::min(head.find('/', authorityAt), head.size());
        const std::string_view authority = head.substr(authorityAt, authorityEnd - authorityAt);
        const size_t at = authority.rfind('@');
        const size_t colon = at == std::string_view::npos ? at : authority.substr(0, at).find(':');
        if (colon != std::string_view::npos) {
            out.append(head.substr(0, authorityAt + colon + 1));
            out.append(kRedacted);
            head.remove_prefix(authorityAt + at);
        }
    }
    out.append(head);
    if (queryAt == fragmentAt) {
        out.append(url.substr(fragmentAt));
        return out;
    }

    out += '?';
    std::string_view query = url.substr(queryAt + 1, fragmentAt - queryAt - 1);
    bool first = true;
    while (true) {
        const size_t amp = std::min(query.find('&'), query.size());
        const std::string_view param = query.substr(0, amp);
        if (!first) out += '&';
        first = false;
        const size_t eq = param.find('=');
        if (eq != std::string_view::npos && isSecret(param.substr(0, eq))) {
            out.append(param.substr(0, eq + 1));
            out.append(kRedacted);
        } else {
            out.append(param);
        }
        if (amp == query.size()) break;
        query.remove_prefix(amp + 1);
    }
    out.append(url.substr(fragmentAt));
    return out;
}

}  // namespace

std::string UrlEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c)) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

std::string FormEncode(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        if (!out.empty()) out += '&';
        out += UrlEncode(name);
        out += '=';
        out += UrlEncode(value);
    }
    return out;
}

std::string RedactUrl(std::string_view url, std::initializer_list<std::string_view> secretNames) {
    return Redact(url, secretNames);
}

std::string RedactUrl(std::string_view url) {
    return RedactUrl(url, {"key", "access_token", "apikey", "api_key", "token"});
}

}  // namespace oru::net
