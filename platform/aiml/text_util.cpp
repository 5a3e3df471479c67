// Small ASCII text helpers.
#include "platform/aiml/text_util.h"

namespace oru::aiml {

// Byte-wise ASCII casing, comparison, trimming, whitespace collapsing and attribute escaping, with
// no locale involved, so bytes of 0x80 and above pass through unchanged. The collapsing functions
// share one rule: AppendCollapsed applies it, IsCollapsed tests for its result, and the rvalue
// CollapseSpaces uses that test to skip the rewriting.
std::string UpperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = ToUpperAscii(c);
    return out;
}

std::string LowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = ToLowerAscii(c);
    return out;
}

// Only a to z makes this false, so empty text, digits and the UTF-8 bytes of "é" pass.
bool IsUpperAscii(std::string_view text) {
    for (char c : text)
        if (c >= 'a' && c <= 'z') return false;
    return true;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (ToUpperAscii(a[i]) != ToUpperAscii(b[i])) return false;
    return true;
}

std::string_view Trim(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsAsciiSpace(text[begin])) ++begin;
    while (end > begin && IsAsciiSpace(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

void AppendCollapsed(std::string& out, std::string_view text) {
    bool pendingSpace = false;
    for (char c : text) {
        if (IsAsciiSpace(c)) {
            pendingSpace = true;
            continue;
        }
        // A blank is written only once a further character arrives, which drops trailing
        // whitespace: " a \t b " appended to an empty string gives "a b". When out already holds
        // text, leading whitespace becomes one blank unless out ends in one.
        if (pendingSpace && !out.empty() && out.back() != ' ') out.push_back(' ');
        pendingSpace = false;
        out.push_back(c);
    }
}

bool IsCollapsed(std::string_view text) {
    if (!text.empty() && (IsAsciiSpace(text.front()) || IsAsciiSpace(text.back()))) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The last byte is known not to be a space, so text[i + 1] stays in range. A blank before
        // a tab passes here and fails at the tab.
        if (text[i] == ' ' && text[i + 1] != ' ') continue;
        if (IsAsciiSpace(text[i])) return false;
    }
    return true;
}

std::string CollapseSpaces(std::string&& text) {
    if (IsCollapsed(text)) return std::move(text);
    return CollapseSpaces(std::string_view(text));
}

std::string CollapseSpaces(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    AppendCollapsed(out, text);
    return out;
}

void AppendXmlAttribute(std::string& out, std::string_view text) {
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                // Without the cast, UTF-8 bytes would be negative where char is signed and land in
                // this branch.
                if (static_cast<unsigned char>(c) < 0x20) {
                    // Attribute values lose raw line breaks and tabs on reading; character references keep
                    // them.
                    out += "&#";
                    out += std::to_string(static_cast<unsigned>(static_cast<unsigned char>(c)));
                    out += ';';
                } else {
                    out.push_back(c);
                }
        }
    }
}

}  // namespace oru::aiml
