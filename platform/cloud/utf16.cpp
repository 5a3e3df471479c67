// Length of UTF-8 text in UTF-16 code units, the unit the translation service counts in.
#include "platform/cloud/utf16.h"

namespace oru::cloud {

std::optional<std::size_t> Utf16Length(std::string_view utf8) {
    std::size_t units = 0;
    std::size_t i = 0;
    const std::size_t n = utf8.size();
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(utf8[at]); };
    const auto continuation = [&](std::size_t at) { return at < n && (byte(at) & 0xC0) == 0x80; };
    while (i < n) {
        const unsigned char lead = byte(i);
        if (lead < 0x80) {
            ++units;
            ++i;
            continue;
        }
        // Well-formed sequences as in Unicode table 3-7: the second byte's range depends on the lead.
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        std::size_t length = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;   // no overlong forms
            if (lead == 0xED) high = 0x9F;  // no surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;   // no overlong forms
            if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
        } else {
            return std::nullopt;
        }
        if (i + 1 >= n || byte(i + 1) < low || byte(i + 1) > high) return std::nullopt;
        for (std::size_t k = 2; k < length; ++k) {
            if (!continuation(i + k)) return std::nullopt;
        }
        units += length == 4 ? 2 : 1;
        i += length;
    }
    return units;
}

}  // namespace oru::cloud
