// Small ASCII text helpers shared by the settings maps, the normaliser and the template evaluator.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace oru::aiml {

// Classes of the 256 byte values, looked up once per byte by the loops that scan text at load and per answer.
enum AsciiClass : std::uint8_t { kAsciiSpace = 1, kAsciiAlnum = 2, kAsciiLower = 4 };
inline constexpr std::array<std::uint8_t, 256> kAsciiClasses = [] {
    std::array<std::uint8_t, 256> classes{};
    for (int c = 0; c < 256; ++c) {
        const bool lower = c >= 'a' && c <= 'z';
        const bool alnum = lower || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        const bool space = c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
        classes[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(
            (space ? kAsciiSpace : 0) | (alnum ? kAsciiAlnum : 0) | (lower ? kAsciiLower : 0));
    }
    return classes;
}();
inline std::uint8_t AsciiClassOf(char c) {
    return kAsciiClasses[static_cast<unsigned char>(c)];
}

inline char ToUpperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
inline char ToLowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
inline bool IsAsciiSpace(char c) {
    return (AsciiClassOf(c) & kAsciiSpace) != 0;
}
inline bool IsAsciiAlnum(char c) {
    return (AsciiClassOf(c) & kAsciiAlnum) != 0;
}
// Letters and digits of any script: bytes of UTF-8 sequences count as letters.
inline bool IsWordByte(char c) {
    return IsAsciiAlnum(c) || static_cast<unsigned char>(c) >= 0x80;
}

std::string UpperAscii(std::string_view text);
std::string LowerAscii(std::string_view text);
bool IsUpperAscii(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
std::string_view Trim(std::string_view text);
// Every run of whitespace becomes one blank; leading and trailing whitespace goes.
std::string CollapseSpaces(std::string_view text);
// The same, keeping the string itself when it is collapsed already (as most answers are).
std::string CollapseSpaces(std::string&& text);
bool IsCollapsed(std::string_view text);
void AppendCollapsed(std::string& out, std::string_view text);
// Escapes text for a double-quoted XML attribute; control characters become character references.
void AppendXmlAttribute(std::string& out, std::string_view text);

}  // namespace oru::aiml
