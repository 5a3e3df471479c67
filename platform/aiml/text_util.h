// Small ASCII text helpers shared by the settings maps, the normaliser and the template evaluator.
#pragma once

#include <string>
#include <string_view>

namespace oru::aiml {

inline char ToUpperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
inline char ToLowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
inline bool IsAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
inline bool IsAsciiAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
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
