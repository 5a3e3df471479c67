// URL helpers: percent-encoding, form bodies, and secrets kept out of logged addresses.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace oru::net {

// Percent-encodes every byte but the unreserved set of RFC 3986 (A-Z a-z 0-9 - . _ ~); a space
// becomes "%20". Safe for a query value, a path segment or a form field.
[[nodiscard]] std::string UrlEncode(std::string_view text);

// "a=1&b=2" with names and values encoded as above (application/x-www-form-urlencoded).
[[nodiscard]] std::string FormEncode(const std::vector<std::pair<std::string, std::string>>& fields);

// The address as text fit for a log line: the values of the named query parameters become
// "REDACTED", and so does a password in the user-info part ("user:pass@host").
[[nodiscard]] std::string RedactUrl(std::string_view url,
                                    std::initializer_list<std::string_view> secretNames);

// The same with the names our services put secrets under: key, access_token, apikey, api_key, token.
[[nodiscard]] std::string RedactUrl(std::string_view url);

}  // namespace oru::net
