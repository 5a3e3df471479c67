// UTF-16 code units of UTF-8 text, and the refusal of malformed UTF-8.
#include "platform/cloud/utf16.h"

#include <gtest/gtest.h>

namespace oru::cloud {
namespace {

TEST(Utf16LengthTest, CountsCodeUnitsNotBytesOrCodePoints) {
    struct Case {
        std::string text;
        std::size_t units;
    };
    for (const Case& c : {
             Case{"", 0},
             Case{"hello", 5},
             Case{"xin chào", 8},          // à: 2 bytes, 1 unit
             Case{"Việt", 4},              // ệ: 3 bytes, 1 unit
             Case{"日本語", 3},            // 3 bytes each, 1 unit each
             Case{"\xF0\x9F\x98\x80", 2},  // U+1F600: 4 bytes, a surrogate pair
             Case{"a\xF0\x9F\x98\x80z", 4},
             Case{"\xF4\x8F\xBF\xBF", 2},  // U+10FFFF, the last code point
             Case{"\xEF\xBF\xBF", 1},      // U+FFFF
             Case{std::string("a\0b", 3), 3},
         }) {
        ASSERT_TRUE(Utf16Length(c.text).has_value()) << c.text;
        EXPECT_EQ(*Utf16Length(c.text), c.units) << c.text;
    }
}

TEST(Utf16LengthTest, RefusesMalformedUtf8) {
    for (const char* bad : {
             "\x80",              // stray continuation byte
             "\xC3",              // truncated
             "\xC0\x80",          // overlong NUL
             "\xC1\xBF",          // overlong
             "\xE0\x80\x80",      // overlong three-byte
             "\xED\xA0\x80",      // a surrogate (U+D800) encoded directly
             "\xF0\x80\x80\x80",  // overlong four-byte
             "\xF4\x90\x80\x80",  // above U+10FFFF
             "\xF5\x80\x80\x80",  // no such lead byte
             "\xFF",
             "ok\xE6\x97",  // truncated at the end
             "\xE6\x97z",   // bad continuation
         }) {
        EXPECT_FALSE(Utf16Length(bad).has_value()) << bad;
    }
}

}  // namespace
}  // namespace oru::cloud
