// Loading a bot from documents: splitters, gender, users, AIML documents and the input gate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/aiml/bot.h"
#include "platform/aiml/user.h"
#include "platform/aiml/xml_text.h"
#include "tests/platform/aiml/aiml_test_support.h"

namespace oru::aiml {
namespace {

using testing::Aiml;
using testing::BotFixture;
using testing::Category;

// Loads bots from documents held in memory and checks what ends up in them. A table of XML
// snippets drives LoadSplitters, single tests cover the gender setting and the predicates of a
// user, and the AIML tests load categories through BotFixture and then chat to see which one
// answers. Several cases fail part-way through a document, where whatever was read before the
// error stays.
struct SplitterCase {
    const char* what;
    const char* xml;
    std::vector<std::string> expected;
    bool ok;
};

class SplitterLoadTest : public ::testing::TestWithParam<SplitterCase> {};

// The list that LoadSplitters supplies when a document loads without error but yields no splitter.
const std::vector<std::string> kDefaults = {".", "!", "?", ";"};

// The list is compared for failing cases too. After an error it holds what had been read so far:
// "|" when the second item is wrong, and nothing when a comment comes first. The defaults are not
// filled in then.
TEST_P(SplitterLoadTest, FollowsTheSplitterRules) {
    const SplitterCase& c = GetParam();
    pugi::xml_document document;
    ASSERT_TRUE(ParseXml(document, c.xml, XmlKind::Settings).Ok());
    Bot bot;
    Status status = bot.LoadSplitters(document);
    EXPECT_EQ(status.Ok(), c.ok) << status.Message();
    EXPECT_EQ(bot.Splitters(), c.expected);
}

// An item counts only if it has a single attribute, and that attribute must be called value. A
// second attribute makes the loader skip the item quietly, while a wrong name fails the load.
// Other elements are passed over, and without an XML declaration no items are read at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitterLoadTest,
    ::testing::Values(
        SplitterCase{
            "read",
            R"(<?xml version="1.0"?><root><item value="|"/><other value="x"/><item value="~"/></root>)",
            {"|", "~"},
            true},
        SplitterCase{"no declaration is not read", R"(<root><item value="|"/></root>)", kDefaults, true},
        SplitterCase{"two attributes are passed over",
                     R"(<?xml version="1.0"?><root><item value="|" x="1"/></root>)", kDefaults, true},
        SplitterCase{"empty root gives the defaults", R"(<?xml version="1.0"?><root/>)", kDefaults, true},
        SplitterCase{"wrong attribute name is an error",
                     R"(<?xml version="1.0"?><root><item value="|"/><item name="x"/></root>)",
                     {"|"},
                     false},
        SplitterCase{"a comment is an error",
                     R"(<?xml version="1.0"?><root><!-- c --><item value="|"/></root>)",
                     {},
                     false}),
    testing::CaseName<SplitterCase>);

// Loaded splitters go behind the existing entries instead of replacing them.
TEST(SplitterLoadTest, AppendsToAnExistingList) {
    Bot bot;
    bot.Splitters() = {"#"};
    pugi::xml_document document;
    ASSERT_TRUE(
        ParseXml(document, R"(<?xml version="1.0"?><r><item value="|"/></r>)", XmlKind::Settings).Ok());
    ASSERT_TRUE(bot.LoadSplitters(document).Ok());
    EXPECT_EQ(bot.Splitters(), (std::vector<std::string>{"#", "|"}));
}

TEST(BotTest, NewBotIsEmptyWithItsGateOpen) {
    Bot bot;
    // The counts are unsigned and cannot cancel out, so a sum of zero means that each of the six
    // dictionaries is empty.
    EXPECT_EQ(bot.GlobalSettings().Count() + bot.GenderSubstitutions().Count() +
                  bot.Person2Substitutions().Count() + bot.PersonSubstitutions().Count() +
                  bot.Substitutions().Count() + bot.DefaultPredicates().Count(),
              0u);
    EXPECT_TRUE(bot.Splitters().empty());
    EXPECT_EQ(bot.Size(), 0u);
    EXPECT_TRUE(bot.IsAcceptingUserInput());
}

// The setting must be a whole number, though blanks around it are allowed, so " 1 " is Male.
// Numbers other than 0 and 1 still succeed and give Unknown, whereas empty text, words, "1x" and a
// missing setting are errors.
TEST(BotTest, GenderSettingGivesItsName) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"0", "Female"}, {"1", "Male"}, {"7", "Unknown"}, {"-1", "Unknown"}, {" 1 ", "Male"}};
    for (const auto& [setting, name] : cases) {
        Bot bot;
        bot.GlobalSettings().Add("gender", setting);
        Result<BotGender> gender = bot.Gender();
        ASSERT_TRUE(gender.Ok()) << setting;
        EXPECT_EQ(GenderName(gender.Value()), name) << setting;
    }
    for (const char* bad : {"", "female", "1x"}) {
        Bot bot;
        bot.GlobalSettings().Add("gender", bad);
        EXPECT_FALSE(bot.Gender().Ok()) << bad;
    }
    Bot missing;
    EXPECT_FALSE(missing.Gender().Ok());
}

// A user takes over the bot's default predicates at creation and then gets the topic "*". A
// default added to the bot later does not reach a user who already exists. Names come out in upper
// case.
TEST(UserTest, StartsWithTheDefaultPredicatesThenTopicAndRefusesAnEmptyId) {
    Bot bot;
    bot.DefaultPredicates().Add("name", "friend");
    auto user = User::Create("u1", bot);
    ASSERT_TRUE(user.Ok());
    EXPECT_EQ(
        user.Value()->PredicatesToXml(),
        R"(<?xml version="1.0" encoding="UTF-8"?><root><item name="NAME" value="friend" /><item name="TOPIC" value="*" /></root>)");
    bot.DefaultPredicates().Add("later", "x");
    EXPECT_FALSE(user.Value()->Predicates().Contains("later"));

    auto empty = User::Create("", bot);
    ASSERT_FALSE(empty.Ok());
    EXPECT_EQ(empty.Message(), "The UserID cannot be empty");
}

// Two kinds of failure behave differently. Text that is not well-formed XML is refused before
// anything changes, so the topic is still "*". A well-formed document replaces the predicates
// while it is being read, so an error part-way leaves just the items before it, and the old topic
// is gone.
TEST(UserTest, BrainTextThatDoesNotParseKeepsThePredicates) {
    Bot bot;
    auto user = std::move(User::Create("u1", bot).Value());
    EXPECT_FALSE(user->LoadPredicatesFromText("").Ok());
    EXPECT_FALSE(user->LoadPredicatesFromText("<root><item").Ok());
    EXPECT_EQ(user->Predicates().Get("topic"), "*");
    // A comment part-way keeps the items before it.
    EXPECT_FALSE(user->LoadPredicatesFromText(
                         R"(<root><item name="a" value="1"/><!--x--><item name="b" value="2"/></root>)")
                     .Ok());
    EXPECT_EQ(user->Predicates().Count(), 1u);
    EXPECT_EQ(user->Predicates().Get("a"), "1");
    // A document without any valid item empties them.
    EXPECT_TRUE(user->LoadPredicatesFromText(R"(<other><item value="1" name="a"/></other>)").Ok());
    EXPECT_EQ(user->Predicates().Count(), 0u);
}

// Loading stops at the first bad category. FIRST was added before the error and answers, while
// THIRD comes after it and gives an empty reply. The message names both the document and the
// element that is absent.
TEST(AimlLoadTest, CategoryWithoutPatternOrTemplateIsAnErrorAfterTheEarlierOnes) {
    BotFixture f;
    const std::string text = Aiml(Category("FIRST", "one") + "<category><template>x</template></category>" +
                                  Category("THIRD", "three"));
    Status status = f.bot.LoadAimlText(text, "broken.aiml");
    ASSERT_FALSE(status.Ok());
    EXPECT_NE(status.Message().find("broken.aiml"), std::string::npos) << status.Message();
    EXPECT_NE(status.Message().find("pattern"), std::string::npos) << status.Message();
    EXPECT_EQ(f.Ask("first"), "one");
    EXPECT_EQ(f.Ask("third"), "");

    // A category inside a topic is held to the same rule as one at the top level.
    Status noTemplate =
        f.bot.LoadAimlText(Aiml("<topic name=\"X\"><category><pattern>A</pattern></category></topic>"), "t");
    ASSERT_FALSE(noTemplate.Ok());
    EXPECT_NE(noTemplate.Message().find("template"), std::string::npos);
}

// Comments and unknown elements between categories are skipped. The two categories share the
// pattern HI but belong to different topics, so both count towards the size, and the user's topic
// predicate decides which one answers.
TEST(AimlLoadTest, PassesOverOtherChildrenAndReadsTopics) {
    BotFixture f;
    f.Load("<!-- c --><meta name=\"x\"/>" + Category("HI", "plain") + "<topic name=\"FOOD\">" +
           Category("HI", "food hi") + "</topic>");
    EXPECT_EQ(f.bot.Size(), 2u);
    EXPECT_EQ(f.Ask("hi"), "plain");
    // This takes the place of the "*" set when the user was created, and the lower-case "food"
    // still matches the topic FOOD.
    f.user->Predicates().Add("topic", "food");
    EXPECT_EQ(f.Ask("hi"), "food hi");
}

// AIML elements are recognised with or without a namespace prefix. Elements the bot does not know
// are copied to the output with their attributes, and AIML inside them is still evaluated, so the
// star within html:b turns into "hello there".
TEST(AimlLoadTest, NamespacedAndPrefixedDocumentsLoadAndForeignElementsPassThrough) {
    BotFixture f;
    ASSERT_TRUE(
        f.bot
            .LoadAimlText(
                R"(<aiml xmlns="http://alicebot.org/2001/AIML-1.0.1" xmlns:html="http://www.w3.org/1999/xhtml">
        <category><pattern>BOLD *</pattern><template><html:b class="x"><star/></html:b><html:br/></template></category>
        </aiml>)",
                "ns.aiml")
            .Ok());
    EXPECT_EQ(f.Ask("bold hello there"), R"(<html:b class="x">hello there</html:b><html:br/>)");
    ASSERT_TRUE(f.bot
                    .LoadAimlText(R"(<a:aiml xmlns:a="http://alicebot.org/2001/AIML-1.0.1">
        <a:category><a:pattern>PREFIXED</a:pattern><a:template>yes <a:get name="x"/><i>kept</i></a:template></a:category>
        </a:aiml>)",
                                  "prefixed.aiml")
                    .Ok());
    f.user->Predicates().Add("x", "1");
    EXPECT_EQ(f.Ask("prefixed"), "yes 1<i>kept</i>");
}

// Case does not matter in patterns, so all three categories share one path. The later template
// replaces the earlier one, both within a document and across two loads, and the size stays at 1.
TEST(AimlLoadTest, DuplicatePathLastLoadedWins) {
    BotFixture f;
    f.Load(Category("SAME", "first") + Category("same", "second"));
    f.Load(Category("SAME", "third"));
    EXPECT_EQ(f.bot.Size(), 1u);
    EXPECT_EQ(f.Ask("same"), "third");
}

// A closed gate overrides even a pattern that matches: the reply is the
// notacceptinguserinputmessage setting, which BotFixture sets to "GATE", and the stop reason tells
// the caller why. Opening the gate again needs no reload.
TEST(AimlLoadTest, ClosedGateAnswersWithTheMessage) {
    BotFixture f;
    f.Load(Category("HI", "hello"));
    f.bot.SetAcceptingUserInput(false);
    Response result = f.bot.Chat("hi", *f.user);
    EXPECT_EQ(result.output, "GATE");
    EXPECT_EQ(result.stop, RequestStop::GateClosed);
    f.bot.SetAcceptingUserInput(true);
    EXPECT_EQ(f.Ask("hi"), "hello");
}

}  // namespace
}  // namespace oru::aiml
