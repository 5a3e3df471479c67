// Unicode character classes, matching keys and case mapping, on utf8proc's tables.
#include "platform/aiml/unicode_text.h"

#include <utf8proc.h>

#include "platform/aiml/text_util.h"

namespace oru::aiml {

namespace {

// Decodes UTF-8 one code point at a time, sorts the code points into classes with utf8proc's
// categories, and builds matching keys and case-mapped text from them. DecodeAt is the base: it
// reports a byte that starts no valid sequence as -1 with length 1, so scans always move forward
// and MapText can copy such bytes unchanged. The four case functions differ only in the mapping
// they hand to MapText; the formal and sentence ones carry a flag from one character to the next.
void AppendCodePoint(std::int32_t codePoint, std::string& out) {
    utf8proc_uint8_t bytes[4];
    const utf8proc_ssize_t length = utf8proc_encode_char(codePoint, bytes);
    out.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
}

bool IsAscii(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// Above ASCII the three Unicode separator categories count, so a no-break space also starts a new
// word in FormalText.
bool IsSpace(std::int32_t codePoint) {
    if (codePoint < 0x80) return codePoint >= 0 && IsAsciiSpace(static_cast<char>(codePoint));
    const utf8proc_category_t category = utf8proc_category(codePoint);
    return category == UTF8PROC_CATEGORY_ZS || category == UTF8PROC_CATEGORY_ZL ||
           category == UTF8PROC_CATEGORY_ZP;
}

// Maps every code point of text; bytes that are not UTF-8 stay as they are.
template <class Map>
std::string MapText(std::string_view text, Map map) {
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const DecodedChar decoded = DecodeAt(text, at);
        // A negative value, from the decoder or from map itself, means that the original bytes are
        // kept. Map is not called for invalid bytes, so they leave the state of a stateful mapping
        // as it was.
        const std::int32_t mapped = decoded.value < 0 ? -1 : map(decoded.value);
        if (mapped < 0)
            out.append(text.substr(at, decoded.length));
        else
            AppendCodePoint(mapped, out);
        at += decoded.length;
    }
    return out;
}

constexpr std::int32_t kCurlyApostrophe = 0x2019;

// ClassOf puts -1 among the separators; here an undecodable byte counts as part of a word, so no
// word boundary is seen next to it.
bool IsSubstitutionWord(std::int32_t codePoint) {
    return codePoint < 0 || codePoint == '\'' || codePoint == kCurlyApostrophe ||
           ClassOf(codePoint) == CharClass::Word;
}

}  // namespace

// Requires at < text.size(), since the first byte is read unchecked. ASCII returns before utf8proc
// is called.
DecodedChar DecodeAt(std::string_view text, std::size_t at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x80) return {byte, 1};
    utf8proc_int32_t codePoint = -1;
    const utf8proc_ssize_t length =
        utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data() + at),
                         static_cast<utf8proc_ssize_t>(text.size() - at), &codePoint);
    if (length <= 0) return {-1, 1};
    return {codePoint, static_cast<std::size_t>(length)};
}

CharClass ClassOf(std::int32_t codePoint) {
    if (codePoint < 0x80)
        return codePoint >= 0 && IsAsciiAlnum(static_cast<char>(codePoint)) ? CharClass::Word
                                                                            : CharClass::Separator;
    switch (utf8proc_category(codePoint)) {
        case UTF8PROC_CATEGORY_LU:
        case UTF8PROC_CATEGORY_LL:
        case UTF8PROC_CATEGORY_LT:
        case UTF8PROC_CATEGORY_LM:
        case UTF8PROC_CATEGORY_LO:
        case UTF8PROC_CATEGORY_MN:
        case UTF8PROC_CATEGORY_MC:
        case UTF8PROC_CATEGORY_ME:
        case UTF8PROC_CATEGORY_ND:
        case UTF8PROC_CATEGORY_NL:
        case UTF8PROC_CATEGORY_NO:
            return CharClass::Word;
        // Kept apart from the separators so that a soft hyphen inside a word does not cut it in
        // two.
        case UTF8PROC_CATEGORY_CF:
            return CharClass::Ignorable;
        case UTF8PROC_CATEGORY_CN:
        case UTF8PROC_CATEGORY_CO:
            // Unassigned and private-use characters: newer than the tables, or an emoji font's own; kept
            // as letters, as they were before the tables knew better.
            return CharClass::Word;
        // Punctuation, symbols, spaces and control characters end up here.
        default:
            return CharClass::Separator;
    }
}

bool IsWordForSubstitution(std::string_view text, std::size_t at) {
    if (at >= text.size()) return false;
    const auto byte = static_cast<unsigned char>(text[at]);
    // ASCII is settled without decoding; the result agrees with IsSubstitutionWord for the same
    // characters.
    if (byte < 0x80) return IsAsciiAlnum(static_cast<char>(byte)) || byte == '\'';
    return IsSubstitutionWord(DecodeAt(text, at).value);
}

bool IsWordForSubstitutionBefore(std::string_view text, std::size_t at) {
    if (at == 0 || at > text.size()) return false;
    std::size_t start = at - 1;
    if (const auto byte = static_cast<unsigned char>(text[start]); byte < 0x80)
        return IsAsciiAlnum(static_cast<char>(byte)) || byte == '\'';
    // Back over at most three continuation bytes to the start of the character.
    while (start > 0 && at - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    // For "é" (C3 A9) and at = 2, start moves from 1 to 0 and decoding there gives length 2, which
    // ends exactly at at.
    const DecodedChar decoded = DecodeAt(text, start);
    // A sequence that ends elsewhere means the byte before at is not the end of a valid character,
    // so it is judged as an undecodable byte.
    return IsSubstitutionWord(start + decoded.length == at ? decoded.value : -1);
}

void AppendMatchKey(std::int32_t codePoint, std::string& key) {
    if (codePoint < 0x80) {
        key.push_back(ToUpperAscii(static_cast<char>(codePoint)));
        return;
    }
    utf8proc_int32_t mapped[32];
    int boundary = 0;
    // The flags split off accents, replace compatibility forms and fold case in one call. One
    // character may give several: "ß" folds to "ss" and enters the key as "SS".
    const utf8proc_ssize_t count = utf8proc_decompose_char(
        codePoint, mapped, 32,
        static_cast<utf8proc_option_t>(UTF8PROC_DECOMPOSE | UTF8PROC_COMPAT | UTF8PROC_CASEFOLD), &boundary);
    // A negative count is an error and one above 32 did not fit the buffer; either way the
    // character stands for itself in the key.
    if (count <= 0 || count > 32) {
        AppendCodePoint(codePoint, key);
        return;
    }
    for (utf8proc_ssize_t i = 0; i < count; ++i) {
        // Case folding yields lower-case ASCII, while keys hold upper case: "é" becomes "e" plus
        // U+0301, stored as "E" and the accent's two bytes.
        if (mapped[i] < 0x80)
            key.push_back(ToUpperAscii(static_cast<char>(mapped[i])));
        else
            AppendCodePoint(mapped[i], key);
    }
}

std::string UpperText(std::string_view text) {
    if (IsAscii(text)) return UpperAscii(text);
    return MapText(text, [](std::int32_t c) { return utf8proc_toupper(c); });
}

std::string LowerText(std::string_view text) {
    if (IsAscii(text)) return LowerAscii(text);
    return MapText(text, [](std::int32_t c) { return utf8proc_tolower(c); });
}

std::string FormalText(std::string_view text) {
    bool wordStart = true;
    return MapText(text, [&wordStart](std::int32_t c) {
        if (IsSpace(c)) {
            wordStart = true;
            return c;
        }
        // Only spaces reset wordStart, so an apostrophe does not start a word: "o'NEIL" becomes
        // "O'neil".
        const std::int32_t mapped = wordStart ? utf8proc_totitle(c) : utf8proc_tolower(c);
        wordStart = false;
        return mapped;
    });
}

std::string SentenceText(std::string_view text) {
    bool sentenceStart = true;
    return MapText(text, [&sentenceStart](std::int32_t c) {
        if (c == '.' || c == '!' || c == '?') {
            sentenceStart = true;
        } else if (sentenceStart && ClassOf(c) == CharClass::Word) {
            // Blanks and quotes after the full stop leave the flag set until a word character
            // takes it. A digit takes it too: "3 cats" stays as it is.
            sentenceStart = false;
            return utf8proc_totitle(c);
        }
        return c;
    });
}

}  // namespace oru::aiml
