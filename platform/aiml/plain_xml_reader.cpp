// The plain-XML reader: one pass over the text, references and line ends decoded in place, no DOM.
#include "platform/aiml/plain_xml_reader.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/aiml/text_util.h"

namespace oru::aiml {

namespace {

// Byte classes as pugixml has them, limited to ASCII: a name byte beyond ASCII sends the text to pugixml.
enum ByteClass : std::uint8_t {
    kNameStart = 1,
    kNameByte = 2,
    kSpace = 4,      // the four blanks of XML
    kTextStop = 8,   // ends a run of plain text characters
    kValueStop = 16  // ends a run of plain attribute value characters
};

constexpr std::array<std::uint8_t, 256> kClasses = [] {
    std::array<std::uint8_t, 256> classes{};
    for (int c = 0; c < 256; ++c) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
        const bool nameByte = letter || (c >= '0' && c <= '9') || c == '-' || c == '.';
        const bool space = c == ' ' || c == '\t' || c == '\n' || c == '\r';
        // NUL only ever stands at the end of the text (see Read), so the scans need no bounds check.
        const bool textStop = c == '<' || c == '&' || c == '\r' || c == 0;
        const bool valueStop =
            c == '"' || c == '\'' || c == '<' || c == '&' || c == '\t' || c == '\n' || c == '\r' || c == 0;
        classes[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(
            (letter ? kNameStart : 0) | (nameByte ? kNameByte : 0) | (space ? kSpace : 0) |
            (textStop ? kTextStop : 0) | (valueStop ? kValueStop : 0));
    }
    return classes;
}();

bool Has(char c, std::uint8_t byteClass) {
    return (kClasses[static_cast<unsigned char>(c)] & byteClass) != 0;
}

char* AppendUtf8(char* out, std::uint32_t code) {
    if (code < 0x80) {
        *out++ = static_cast<char>(code);
    } else if (code < 0x800) {
        *out++ = static_cast<char>(0xC0 | (code >> 6));
        *out++ = static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (code >> 12));
        *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (code & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (code >> 18));
        *out++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

int DigitValue(char c, bool hex) {
    if (c >= '0' && c <= '9') return c - '0';
    if (!hex) return -1;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

class Reader {
  public:
    Reader(char* text, std::size_t size, XmlTree& tree) : at_(text), end_(text + size), tree_(tree) {}

    bool Read() {
        tree_.Clear();
        if (at_ == end_) return false;
        if (StartsWith("\xEF\xBB\xBF")) at_ += 3;
        if (StartsWith("<?xml") && end_ - at_ > 5 && Has(at_[5], kSpace) && !ReadDeclaration()) return false;
        bool rooted = false;
        for (;;) {
            SkipSpaces();
            if (at_ == end_) return rooted;
            if (StartsWith("<!--")) {
                if (!SkipComment()) return false;
                continue;
            }
            if (rooted || end_ - at_ < 2 || at_[0] != '<' || !Has(at_[1], kNameStart)) return false;
            if (!ReadElement() || !ReadContent()) return false;
            rooted = true;
        }
    }

  private:
    struct Open {
        std::uint32_t index;
        std::uint32_t lastChild;
        std::string_view name;
    };

    bool StartsWith(std::string_view prefix) const {
        return static_cast<std::size_t>(end_ - at_) >= prefix.size() &&
               std::memcmp(at_, prefix.data(), prefix.size()) == 0;
    }
    void SkipSpaces() {
        char* at = at_;
        while (Has(*at, kSpace)) ++at;
        at_ = at;
    }
    bool ReadName(std::string_view& name) {
        char* at = at_;
        if (!Has(*at, kNameStart)) return false;
        const char* start = at++;
        while (Has(*at, kNameByte)) ++at;
        name = std::string_view(start, static_cast<std::size_t>(at - start));
        at_ = at;
        return true;
    }
    bool SkipComment() {
        const std::string_view rest(at_ + 4, static_cast<std::size_t>(end_ - at_ - 4));
        const std::size_t close = rest.find("-->");
        // A NUL ends text early for pugixml: a file with one is pugixml's to judge.
        if (close == std::string_view::npos || rest.substr(0, close).find('\0') != std::string_view::npos)
            return false;
        at_ += 4 + close + 3;
        return true;
    }

    // "<?xml" and its attributes up to "?>"; only UTF-8 (the default) is read here.
    bool ReadDeclaration() {
        at_ += 5;
        for (;;) {
            const bool spaced = at_ < end_ && Has(*at_, kSpace);
            SkipSpaces();
            if (StartsWith("?>")) {
                at_ += 2;
                return true;
            }
            std::string_view name;
            std::string_view value;
            if (!spaced || !ReadAttribute(name, value)) return false;
            if (name == "encoding" && !EqualsIgnoreCase(value, "utf-8")) return false;
        }
    }

    bool ReadAttribute(std::string_view& name, std::string_view& value) {
        if (!ReadName(name)) return false;
        SkipSpaces();
        if (at_ == end_ || *at_ != '=') return false;
        ++at_;
        SkipSpaces();
        return ReadValue(value);
    }

    // A quoted value; blanks other than the space become spaces (a CR LF pair one space), as pugixml does.
    bool ReadValue(std::string_view& value) {
        if (at_ == end_ || (*at_ != '"' && *at_ != '\'')) return false;
        const char quote = *at_++;
        char* const start = at_;
        char* write = at_;
        for (;;) {
            char* const run = at_;
            at_ = SkipPlain(run, kValueStop);
            write = Keep(write, run);
            const char c = *at_;
            if (c == '\0') return false;
            if (c == quote) {
                value = std::string_view(start, static_cast<std::size_t>(write - start));
                ++at_;
                return true;
            }
            if (c == '"' || c == '\'') {
                *write++ = *at_++;
            } else if (c == '&') {
                if (!ReadReference(write)) return false;
            } else if (c == '<') {
                return false;
            } else {
                ++at_;
                if (c == '\r' && at_ < end_ && *at_ == '\n') ++at_;
                *write++ = ' ';
            }
        }
    }

    static char* SkipPlain(char* at, std::uint8_t stop) {
        while (!Has(*at, stop)) ++at;
        return at;
    }

    // The same for text, eight bytes at a time while eight remain: text is most of a knowledge file.
    char* SkipText(char* at) const {
        if constexpr (std::endian::native == std::endian::little) {
            constexpr std::uint64_t kOnes = 0x0101010101010101ull;
            constexpr std::uint64_t kHighs = 0x8080808080808080ull;
            const auto zeroBytes = [](std::uint64_t x) { return (x - kOnes) & ~x & kHighs; };
            while (end_ - at >= 8) {
                std::uint64_t word;
                std::memcpy(&word, at, 8);
                const std::uint64_t stops = zeroBytes(word) | zeroBytes(word ^ (kOnes * '<')) |
                                            zeroBytes(word ^ (kOnes * '&')) |
                                            zeroBytes(word ^ (kOnes * '\r'));
                // The lowest flagged byte is always a true stop; flags above it may be borrows.
                if (stops != 0) return at + std::countr_zero(stops) / 8;
                at += 8;
            }
        }
        return SkipPlain(at, kTextStop);
    }

    // Moves the plain run [run, at_) down to write after earlier decoding shortened the text.
    char* Keep(char* write, char* run) const {
        const auto length = static_cast<std::size_t>(at_ - run);
        if (write != run) std::memmove(write, run, length);
        return write + length;
    }

    // At '&': writes the character it stands for. Anything but the five named entities and a character
    // reference to a character other than NUL or a surrogate is pugixml's to read.
    bool ReadReference(char*& write) {
        const char* at = at_ + 1;
        const auto rest = static_cast<std::size_t>(end_ - at);
        if (rest > 0 && *at == '#') {
            ++at;
            const bool hex = at < end_ && *at == 'x';
            if (hex) ++at;
            std::uint32_t code = 0;
            int digits = 0;
            for (int digit; at < end_ && (digit = DigitValue(*at, hex)) >= 0; ++at) {
                if (++digits > 7) return false;
                code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
            }
            if (digits == 0 || at == end_ || *at != ';') return false;
            if (code == 0 || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return false;
            write = AppendUtf8(write, code);
            at_ = const_cast<char*>(at) + 1;
            return true;
        }
        struct Named {
            std::string_view name;
            char character;
        };
        static constexpr Named kNamed[] = {
            {"lt;", '<'}, {"gt;", '>'}, {"amp;", '&'}, {"quot;", '"'}, {"apos;", '\''}};
        const std::string_view tail(at, rest);
        for (const Named& named : kNamed) {
            if (tail.substr(0, named.name.size()) == named.name) {
                *write++ = named.character;
                at_ += 1 + named.name.size();
                return true;
            }
        }
        return false;
    }

    // At '<' and a name: the start tag; an element with content stays open.
    bool ReadElement() {
        ++at_;
        std::string_view name;
        ReadName(name);
        const std::uint32_t index = AddChild(XmlTree::Kind::Element, name);
        for (;;) {
            if (at_ == end_) return false;
            const char c = *at_;
            if (c == '>') {
                ++at_;
                open_.push_back(Open{index, XmlTree::kNone, name});
                return true;
            }
            if (c == '/') {
                if (end_ - at_ < 2 || at_[1] != '>') return false;
                at_ += 2;
                return true;
            }
            if (!Has(c, kSpace)) return false;
            SkipSpaces();
            if (at_ == end_ || !Has(*at_, kNameStart)) continue;
            std::string_view attributeName;
            std::string_view value;
            if (!ReadAttribute(attributeName, value)) return false;
            tree_.AddAttribute(index, attributeName, value);
        }
    }

    std::uint32_t AddChild(XmlTree::Kind kind, std::string_view text) {
        if (open_.empty()) return tree_.Add(XmlTree::kNone, XmlTree::kNone, kind, text);
        Open& parent = open_.back();
        parent.lastChild = tree_.Add(parent.index, parent.lastChild, kind, text);
        return parent.lastChild;
    }

    // Everything inside the open element down to its end tag.
    bool ReadContent() {
        while (!open_.empty()) {
            if (at_ == end_) return false;
            if (*at_ != '<') {
                if (!ReadText()) return false;
                continue;
            }
            if (end_ - at_ < 2) return false;
            const char next = at_[1];
            if (next == '/') {
                // The end tag must name the open element: compared in place, with no scan of its own.
                const std::string_view name = open_.back().name;
                char* const after = at_ + 2 + name.size();
                if (static_cast<std::size_t>(end_ - at_) < 2 + name.size() ||
                    std::memcmp(at_ + 2, name.data(), name.size()) != 0 || Has(*after, kNameByte))
                    return false;
                at_ = after;
                SkipSpaces();
                if (at_ == end_ || *at_ != '>') return false;
                ++at_;
                open_.pop_back();
            } else if (Has(next, kNameStart)) {
                if (!ReadElement()) return false;
            } else if (StartsWith("<!--")) {
                if (!SkipComment()) return false;
            } else if (StartsWith("<![CDATA[")) {
                char* const start = at_ + 9;
                const std::string_view rest(start, static_cast<std::size_t>(end_ - start));
                const std::size_t close = rest.find("]]>");
                if (close == std::string_view::npos || rest.substr(0, close).find_first_of(std::string_view(
                                                           "\r\0", 2)) != std::string_view::npos)
                    return false;
                AddChild(XmlTree::Kind::Text, rest.substr(0, close));
                at_ = start + close + 3;
            } else {
                return false;
            }
        }
        return true;
    }

    // Text up to the next '<': references decoded, CR LF and lone CR made LF.
    bool ReadText() {
        char* const start = at_;
        char* write = at_;
        for (;;) {
            char* const run = at_;
            at_ = SkipText(run);
            write = Keep(write, run);
            if (*at_ == '<') break;
            if (*at_ == '\0') {
                if (at_ != end_) return false;
                break;
            }
            if (*at_ == '&') {
                if (!ReadReference(write)) return false;
            } else {
                ++at_;
                if (at_ < end_ && *at_ == '\n') ++at_;
                *write++ = '\n';
            }
        }
        AddChild(XmlTree::Kind::Text, std::string_view(start, static_cast<std::size_t>(write - start)));
        return true;
    }

    char* at_;
    char* const end_;
    XmlTree& tree_;
    std::vector<Open> open_;
};

}  // namespace

bool ReadPlainXml(char* text, std::size_t size, XmlTree& tree) {
    if (text[size] != '\0') return false;
    Reader reader(text, size, tree);
    if (reader.Read()) return true;
    tree.Clear();
    return false;
}

}  // namespace oru::aiml
