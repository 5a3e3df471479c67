// Line breaking: what wraps where, and that a bubble sized to its text keeps the same lines.
#include "platform/render/text_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace oru::render {
namespace {

// Every character is 10 units wide, so widths read as character counts.
float Ten(char32_t) {
    return 10;
}

std::vector<std::string> Lines(std::string_view text, float wrap) {
    std::vector<std::string> out;
    for (const auto& l : BreakLines(text, wrap, Ten)) out.emplace_back(text.substr(l.begin, l.end - l.begin));
    return out;
}

TEST(TextLayout, BreaksAtSpacesCutsLongWordsAndHonoursNewlines) {
    struct Case {
        const char* text;
        float wrap;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"", 100, {}},
        {"hello", 100, {"hello"}},
        {"hello world", 100, {"hello", "world"}},  // 11 chars do not fit in 10
        {"hello world", 110, {"hello world"}},
        {"aa bb cc dd", 50, {"aa bb", "cc dd"}},
        {"abcdefghijkl", 50, {"abcde", "fghij", "kl"}},  // one word wider than the line
        {"one\ntwo", 1000, {"one", "two"}},
        {"a\n\nb", 1000, {"a", "", "b"}},
        {"end\n", 1000, {"end", ""}},
        {"trail   ", 1000, {"trail"}},                 // trailing spaces are not part of the line
        {"  lead", 1000, {"  lead"}},                  // leading spaces of a paragraph are kept
        {"word    next", 40, {"word", "next"}},        // spaces at a soft break vanish
        {"chào bạn nhé", 40, {"chào", "bạn", "nhé"}},  // characters, not bytes
        {"x", 1, {"x"}},                               // narrower than a character: still progresses
    };
    for (const auto& c : cases)
        EXPECT_EQ(Lines(c.text, c.wrap), c.lines) << '"' << c.text << "\" at " << c.wrap;
}

TEST(TextLayout, WidthsExcludeTrailingSpacesAndRewrappingAtTheWidestLineKeepsTheLines) {
    const std::string text = "Xin chào! Hôm nay bạn thế nào? Mình là Oru, rất vui được gặp bạn hôm nay.";
    auto varied = [](char32_t c) {
        return c == ' ' ? 4.0f : (c < 0x80 ? 9.0f + static_cast<float>(c % 5) : 11.0f);
    };
    for (float wrap : {60.0f, 97.5f, 150.0f, 233.0f, 400.0f}) {
        const auto lines = BreakLines(text, wrap, varied);
        ASSERT_FALSE(lines.empty());
        float widest = 0;
        for (const auto& l : lines) {
            EXPECT_LE(l.width, wrap);
            EXPECT_NE(text[l.end - 1], ' ');
            widest = std::max(widest, l.width);
        }
        // The layout sizes a bubble to its widest line and wraps again inside it: same lines.
        const auto again = BreakLines(text, widest + 0.01f, varied);
        ASSERT_EQ(again.size(), lines.size()) << wrap;
        for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(again[i].end, lines[i].end);
    }
    EXPECT_EQ(LinesSize(BreakLines("ab\ncde", 1000, Ten), 20).x, 30);
    EXPECT_FLOAT_EQ(LinesSize(BreakLines("ab\ncde", 1000, Ten), 20).y, 2 * 20 * kLineSpacing);
}

TEST(TextLayout, BrokenUtf8DecodesAsReplacementCharactersWithoutOverrunning) {
    const std::string bad = std::string("a\xC3") + "\xE1\xBA" + "\xFF" + "b\xF0\x9F\x98";
    std::size_t i = 0;
    std::vector<char32_t> got;
    while (i < bad.size()) got.push_back(NextCodepoint(bad, i));
    EXPECT_EQ(i, bad.size());
    EXPECT_EQ(got.front(), U'a');
    EXPECT_NE(std::find(got.begin(), got.end(), U'b'), got.end());
    EXPECT_NE(std::find(got.begin(), got.end(), char32_t{0xFFFD}), got.end());
    i = 0;
    const std::string ok = "ệ😀";
    EXPECT_EQ(NextCodepoint(ok, i), char32_t{0x1EC7});
    EXPECT_EQ(NextCodepoint(ok, i), char32_t{0x1F600});
    EXPECT_FALSE(BreakLines(bad, 20, Ten).empty());
}

}  // namespace
}  // namespace oru::render
