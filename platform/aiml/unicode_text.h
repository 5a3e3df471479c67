// Unicode for the interpreter: which characters make words, the matching form of a word, case mapping.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace oru::aiml {

// One code point read at a byte position: its value, or -1 for a byte that starts no valid UTF-8
// sequence (such a byte is taken as it is, one at a time), and its length in bytes (at least 1).
struct DecodedChar {
    std::int32_t value = -1;
    std::size_t length = 1;
};
DecodedChar DecodeAt(std::string_view text, std::size_t at);

enum class CharClass : std::uint8_t {
    Word,       // letters, combining marks and digits of any script
    Separator,  // punctuation, symbols, spaces and controls: "…", "—", "“", the no-break space
    Ignorable,  // format characters (soft hyphen, joiners): dropped without splitting the word
};
CharClass ClassOf(std::int32_t codePoint);

// True when the character at at (or the one ending just before at) is a word character by ClassOf, or
// an apostrophe (straight or curly): substitutions keep "I" out of "I'd" and "I’d".
bool IsWordForSubstitution(std::string_view text, std::size_t at);
bool IsWordForSubstitutionBefore(std::string_view text, std::size_t at);

// Appends the matching form of one word character: its compatibility decomposition, case folded,
// with ASCII letters in upper case. "é", "É" and "e" with a combining accent agree, as do full-width
// and plain letters; ASCII text keeps the upper-case form patterns are written in.
void AppendMatchKey(std::int32_t codePoint, std::string& key);

// Case mapping for <uppercase>, <lowercase>, <formal> and <sentence>: per code point, so "café" becomes
// "CAFÉ"; text that is ASCII alone takes a plain byte loop.
std::string UpperText(std::string_view text);
std::string LowerText(std::string_view text);
// Each word's first letter in title case, the rest in lower case; words start after a space.
std::string FormalText(std::string_view text);
// The first letter of each sentence (after ".", "!" or "?") in title case; the rest unchanged.
std::string SentenceText(std::string_view text);

}  // namespace oru::aiml
