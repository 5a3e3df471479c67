// The greeting CSV's text rules: decoding by byte-order mark, the three line ends, the cut at every comma.
#include "game/store/csv_text.h"

#include <gmock/gmock.h>

namespace oru::game {
namespace {

using ::testing::ElementsAre;

std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines;
    LineReader reader(text);
    while (auto line = reader.Next()) lines.emplace_back(*line);
    return lines;
}

TEST(CsvText, LinesEndAtLfCrOrCrLfAndAFinalEndMakesNoExtraLine) {
    EXPECT_TRUE(Lines("").empty());
    EXPECT_THAT(Lines("a"), ElementsAre("a"));
    EXPECT_THAT(Lines("a\n"), ElementsAre("a"));
    EXPECT_THAT(Lines("a\r"), ElementsAre("a"));
    EXPECT_THAT(Lines("a\r\n"), ElementsAre("a"));
    EXPECT_THAT(Lines("a\r\nb\rc\nd"), ElementsAre("a", "b", "c", "d"));
    EXPECT_THAT(Lines("a\n\n"), ElementsAre("a", ""));
    EXPECT_THAT(Lines("a\n\r"), ElementsAre("a", ""));  // LF then CR: two ends
    EXPECT_THAT(Lines("\n"), ElementsAre(""));
}

TEST(CsvText, FieldsAreCutAtEveryCommaWithNoQuotingOrTrimming) {
    EXPECT_THAT(SplitFields("", ','), ElementsAre(""));
    EXPECT_THAT(SplitFields("a", ','), ElementsAre("a"));
    EXPECT_THAT(SplitFields(",", ','), ElementsAre("", ""));
    EXPECT_THAT(SplitFields(" a , b ,c,", ','), ElementsAre(" a ", " b ", "c", ""));
    EXPECT_THAT(SplitFields("\"x, y\",z", ','), ElementsAre("\"x", " y\"", "z"));
}

TEST(CsvText, ByteOrderMarksSelectTheEncodingAndAreDropped) {
    using namespace std::string_literals;
    const std::string chao = "ch\xC3\xA0o";  // "chào" in UTF-8
    EXPECT_EQ(DecodeText("ch\xC3\xA0o"), chao);
    EXPECT_EQ(DecodeText("\xEF\xBB\xBF"
                         "ch\xC3\xA0o"),
              chao);
    EXPECT_EQ(DecodeText("\xEF\xBB\xBF"), "");
    EXPECT_EQ(DecodeText("\xFF\xFE"
                         "c\0h\0\xE0\0o\0"s),
              chao);
    EXPECT_EQ(DecodeText("\xFE\xFF"
                         "\0c\0h\0\xE0\0o"s),
              chao);
    EXPECT_EQ(DecodeText("\xFF\xFE\0\0"
                         "c\0\0\0\xE0\0\0\0"s),
              "c\xC3\xA0");
    EXPECT_EQ(DecodeText("\0\0\xFE\xFF"
                         "\0\0\0c"s),
              "c");
    // A surrogate pair (U+1F600) and a lone surrogate in UTF-16.
    EXPECT_EQ(DecodeText("\xFF\xFE"
                         "\x3D\xD8\x00\xDE"
                         "\x3D\xD8"
                         "a\0"s),
              "\xF0\x9F\x98\x80"
              "\xEF\xBF\xBD"
              "a");
    // A BOM only counts at the start.
    EXPECT_EQ(DecodeText("a\xEF\xBB\xBF"), "a\xEF\xBB\xBF");
}

TEST(CsvText, IllFormedUtf8BecomesOneReplacementPerMaximalSubpart) {
    const std::string r = "\xEF\xBF\xBD";
    const struct {
        std::string in, out;
    } cases[] = {
        {"a\xFF"
         "b",
         "a" + r + "b"},
        {"\xC0\xAF", r + r},  // overlong
        {"\xE1\x80", r},      // cut short at the end
        {"\xE1\x80"
         "a",
         r + "a"},                            // cut short before ASCII
        {"\xED\xA0\x80", r + r + r},          // an encoded surrogate
        {"\xF4\x90\x80\x80", r + r + r + r},  // past U+10FFFF
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"\xF0\x9F\x98", r},
    };
    for (const auto& c : cases) EXPECT_EQ(DecodeText(c.in), c.out) << ::testing::PrintToString(c.in);
}

}  // namespace
}  // namespace oru::game
