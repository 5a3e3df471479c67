// Base64 (RFC 4648, standard alphabet) decoding of the services' binary fields.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace oru::cloud {

// Standard alphabet with "=" padding; whitespace between groups (as some writers wrap lines) is
// skipped. Anything else, a wrong padding or a dangling character gives none.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> DecodeBase64(std::string_view text);
[[nodiscard]] std::string EncodeBase64(const std::vector<std::uint8_t>& bytes);

}  // namespace oru::cloud
