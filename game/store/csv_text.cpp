// Decoding, line reading and field cutting of the greeting CSV.
#include "game/store/csv_text.h"

#include <cstdint>

namespace oru::game {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

void AppendUtf8(std::string& out, char32_t c) {
    if (c >= 0xD800 && c <= 0xDFFF) c = kReplacement;
    if (c > 0x10FFFF) c = kReplacement;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::uint8_t At(std::string_view s, std::size_t i) {
    return static_cast<std::uint8_t>(s[i]);
}

// Well-formed UTF-8 is copied as it stands; each maximal ill-formed subpart becomes one U+FFFD, as the
// Unicode standard recommends (and as the usual text readers do).
std::string FromUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    std::size_t clean = 0;  // start of the well-formed run not yet copied
    std::size_t i = 0;
    while (i < s.size()) {
        const std::uint8_t b = At(s, i);
        if (b < 0x80) {
            ++i;
            continue;
        }
        int need = 0;
        std::uint8_t lo = 0x80, hi = 0xBF;  // the range of the first continuation byte
        if (b >= 0xC2 && b <= 0xDF) {
            need = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            need = 2;
            if (b == 0xE0) lo = 0xA0;
            if (b == 0xED) hi = 0x9F;  // no surrogates
        } else if (b >= 0xF0 && b <= 0xF4) {
            need = 3;
            if (b == 0xF0) lo = 0x90;
            if (b == 0xF4) hi = 0x8F;  // nothing past U+10FFFF
        }
        std::size_t j = i + 1;
        int got = 0;
        while (got < need && j < s.size()) {
            const std::uint8_t c = At(s, j);
            const bool ok = got == 0 ? (c >= lo && c <= hi) : (c >= 0x80 && c <= 0xBF);
            if (!ok) break;
            ++got;
            ++j;
        }
        if (need > 0 && got == need) {
            i = j;
            continue;
        }
        // An ill-formed subpart: copy the run before it, then one replacement for it.
        out.append(s.substr(clean, i - clean));
        AppendUtf8(out, kReplacement);
        i = need == 0 ? i + 1 : j;
        clean = i;
    }
    out.append(s.substr(clean));
    return out;
}

std::string FromUtf16(std::string_view s, bool bigEndian) {
    std::string out;
    out.reserve(s.size());
    auto unit = [&](std::size_t i) -> char32_t {
        return bigEndian ? (char32_t{At(s, i)} << 8 | At(s, i + 1))
                         : (char32_t{At(s, i + 1)} << 8 | At(s, i));
    };
    std::size_t i = 0;
    while (i + 1 < s.size()) {
        const char32_t u = unit(i);
        i += 2;
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < s.size()) {
            const char32_t low = unit(i);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                i += 2;
                AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                continue;
            }
        }
        AppendUtf8(out, u);  // a lone surrogate becomes U+FFFD there
    }
    if (i < s.size()) AppendUtf8(out, kReplacement);  // an odd last byte
    return out;
}

std::string FromUtf32(std::string_view s, bool bigEndian) {
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    for (; i + 3 < s.size(); i += 4) {
        const char32_t c = bigEndian ? (char32_t{At(s, i)} << 24 | char32_t{At(s, i + 1)} << 16 |
                                        char32_t{At(s, i + 2)} << 8 | At(s, i + 3))
                                     : (char32_t{At(s, i + 3)} << 24 | char32_t{At(s, i + 2)} << 16 |
                                        char32_t{At(s, i + 1)} << 8 | At(s, i));
        AppendUtf8(out, c);
    }
    if (i < s.size()) AppendUtf8(out, kReplacement);
    return out;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

}  // namespace

std::string DecodeText(std::string_view bytes) {
    using namespace std::string_view_literals;
    // UTF-32 LE before UTF-16 LE: its mark begins with the same two bytes.
    if (StartsWith(bytes, "\xFF\xFE\x00\x00"sv)) return FromUtf32(bytes.substr(4), false);
    if (StartsWith(bytes, "\x00\x00\xFE\xFF"sv)) return FromUtf32(bytes.substr(4), true);
    if (StartsWith(bytes, "\xEF\xBB\xBF"sv)) return FromUtf8(bytes.substr(3));
    if (StartsWith(bytes, "\xFF\xFE"sv)) return FromUtf16(bytes.substr(2), false);
    if (StartsWith(bytes, "\xFE\xFF"sv)) return FromUtf16(bytes.substr(2), true);
    return FromUtf8(bytes);
}

std::optional<std::string_view> LineReader::Next() {
    if (AtEnd()) return std::nullopt;
    const std::size_t start = pos_;
    // A plain scan: find_first_of with a two-character set tests every character against the set.
    std::size_t end = start;
    while (end < text_.size() && text_[end] != '\n' && text_[end] != '\r') ++end;
    if (end == text_.size()) {
        pos_ = text_.size();
        return text_.substr(start);
    }
    pos_ = end + 1;
    if (text_[end] == '\r' && pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
    return text_.substr(start, end - start);
}

std::vector<std::string_view> SplitFields(std::string_view line, char separator) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t cut = line.find(separator, start);
        if (cut == std::string_view::npos) {
            fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, cut - start));
        start = cut + 1;
    }
}

}  // namespace oru::game
