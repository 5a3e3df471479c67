// Settings maps: naming and order rules, loading from XML, and the stored-brain text.
#include "platform/aiml/settings_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/aiml/xml_text.h"
#include "tests/platform/aiml/aiml_test_support.h"

namespace oru::aiml {
namespace {

// Checks the ordered name and value map used for settings and stored predicates: its add and
// remove rules, what it takes from XML, and the exact text it writes. Maps are flattened to
// "NAME=value" strings in entry order, so that one comparison covers spelling, values and order.
// The XML tests parse first and then load from the document, which keeps parse errors apart from
// the map's own rules.
std::vector<std::string> Names(const SettingsMap& map) {
    std::vector<std::string> names;
    for (const auto& entry : map.Entries()) names.push_back(entry.name + "=" + entry.value);
    return names;
}

TEST(SettingsMapTest, UpperCasesNamesKeepsOrderAndMovesReAddedNamesToTheEnd) {
    SettingsMap map;
    EXPECT_TRUE(map.Add("name", "Ann"));
    EXPECT_TRUE(map.Add("Age", "20"));
    EXPECT_FALSE(map.Add("", "refused"));
    // Names are equal whatever their case. Adding one again drops the old entry and appends the
    // new, so the order turns from NAME, AGE into AGE, NAME.
    EXPECT_TRUE(map.Add("NAME", "Bob"));
    EXPECT_EQ(Names(map), (std::vector<std::string>{"AGE=20", "NAME=Bob"}));
    EXPECT_EQ(map.Get("name"), "Bob");
    // A missing name reads as empty text, just like an entry with an empty value; Contains tells
    // them apart.
    EXPECT_EQ(map.Get("missing"), "");
    EXPECT_TRUE(map.Contains("age"));
    EXPECT_TRUE(map.Remove("age"));
    EXPECT_EQ(Names(map), (std::vector<std::string>{"NAME=Bob"}));
}

// expected lists what the map holds after the load, even when ok is false: entries read before the
// stop are kept.
struct LoadCase {
    const char* what;
    const char* xml;
    std::vector<std::string> expected;
    bool ok;
};

class SettingsMapLoadTest : public ::testing::TestWithParam<LoadCase> {};

TEST_P(SettingsMapLoadTest, FollowsTheItemRules) {
    const LoadCase& c = GetParam();
    pugi::xml_document document;
    ASSERT_TRUE(ParseXml(document, c.xml, XmlKind::Settings).Ok());
    SettingsMap map;
    // No case expects OLD afterwards, so a load must empty the map first, whether it then succeeds
    // or fails.
    map.Add("old", "gone");
    Status status = map.LoadFromXml(document);
    EXPECT_EQ(status.Ok(), c.ok) << status.Message();
    EXPECT_EQ(Names(map), c.expected);
}

// Two kinds of odd content are told apart. An unsuitable element is skipped and the load still
// succeeds; a comment or stray text ends it with an error, so A=1 is kept and B is not read.
// Blanks between elements are allowed.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsMapLoadTest,
    ::testing::Values(
        LoadCase{"plain",
                 R"(<root><item name="a" value="1"/><item name="b" value="2"/></root>)",
                 {"A=1", "B=2"},
                 true},
        LoadCase{"indented and other root name",
                 "<?xml version=\"1.0\"?>\n<brain>\n  <item name=\"a\" value=\"1\"/>\n</brain>",
                 {"A=1"},
                 true},
        LoadCase{"value before name is passed over",
                 R"(<root><item value="1" name="a"/><item name="b" value="2"/></root>)",
                 {"B=2"},
                 true},
        LoadCase{
            "third attribute is passed over", R"(<root><item name="a" value="1" x="y"/></root>)", {}, true},
        LoadCase{"empty name is passed over", R"(<root><item name="" value="1"/></root>)", {}, true},
        LoadCase{"other elements are passed over",
                 R"(<root><thing name="a" value="1"/><item name="b" value=""/></root>)",
                 {"B="},
                 true},
        LoadCase{"a comment stops the load",
                 R"(<root><item name="a" value="1"/><!-- no --><item name="b" value="2"/></root>)",
                 {"A=1"},
                 false},
        LoadCase{"text stops the load",
                 R"(<root><item name="a" value="1"/>words<item name="b" value="2"/></root>)",
                 {"A=1"},
                 false}),
    testing::CaseName<LoadCase>);

TEST(SettingsMapTest, WritesTheStoredBrainTextExactly) {
    SettingsMap map;
    EXPECT_EQ(map.ToXml(), R"(<?xml version="1.0" encoding="UTF-8"?><root />)");
    map.Add("topic", "*");
    map.Add("name", "Ann & \"Bo\" <3");
    // Compared character by character: upper-case names, no line breaks, a blank before each
    // closing slash, and the ampersand, quote and less-than sign escaped.
    EXPECT_EQ(map.ToXml(), R"(<?xml version="1.0" encoding="UTF-8"?><root><item name="TOPIC" value="*" />)"
                           R"(<item name="NAME" value="Ann &amp; &quot;Bo&quot; &lt;3" /></root>)");
}

TEST(SettingsMapTest, StoredBrainRoundTripsOrderAndAwkwardValues) {
    SettingsMap map;
    map.Add("b", "line one\nline two\ttab");
    map.Add("a", "  spaced  ");
    map.Add("c", "Tiếng Việt ’quotes’ > & <");
    // Replaces the multi-line value of "b" and moves it behind "c", so the first round trip covers
    // order, outer blanks and other scripts.
    map.Add("b", "moved to the end");
    pugi::xml_document document;
    ASSERT_TRUE(ParseXml(document, map.ToXml(), XmlKind::Settings).Ok());
    SettingsMap back;
    ASSERT_TRUE(back.LoadFromXml(document).Ok());
    EXPECT_EQ(Names(back), Names(map));
    // An XML reader may turn a raw newline or tab in an attribute into a blank; this value shows
    // that both come back unchanged.
    map.Add("x", "a\nb\tc");
    ASSERT_TRUE(ParseXml(document, map.ToXml(), XmlKind::Settings).Ok());
    ASSERT_TRUE(back.LoadFromXml(document).Ok());
    EXPECT_EQ(back.Get("x"), "a\nb\tc");
}

}  // namespace
}  // namespace oru::aiml
