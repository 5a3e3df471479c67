// Length of UTF-8 text in UTF-16 code units, the unit the translation service counts in.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace oru::cloud {

// Code points up to U+FFFF count one unit, those above count two (a surrogate pair). Empty when
// the text is not well-formed UTF-8 (overlong forms, surrogates, truncated or stray bytes).
[[nodiscard]] std::optional<std::size_t> Utf16Length(std::string_view utf8);

}  // namespace oru::cloud
