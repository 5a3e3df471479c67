// Matching: the priority of _, words and *, the input/that/topic path, normalisation and splitting.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/aiml/normaliser.h"
#include "tests/platform/aiml/aiml_test_support.h"

namespace oru::aiml {
namespace {

using testing::BotFixture;
using testing::Category;

// Loads small sets of categories into a fresh bot and checks which one answers, along with the
// steps that prepare text for matching. A line is substituted, split into sentences and fitted to
// plain words, then matched as one path of input, that and topic. The that part comes from the
// bot's previous answer, so the order of Ask calls is often part of a test's setup; the topic part
// comes from the user's topic predicate. The Normaliser tests call the text functions directly,
// without a bot.
struct MatchCase {
    std::vector<std::pair<std::string, std::string>> categories;
    std::string input;
    std::string expected;
};

TEST(MatchingTest, PriorityAndWildcardsFollowAiml) {
    // At each word the order is _, then the exact word, then *. With "A B C" and "A *", the input
    // "a b d" follows B, finds no D, and steps back to "A *". With "A B *" and "A * D" both would
    // fit, but B is tried first. A wildcard takes at least one word, so "HELLO *" misses "hello",
    // and it takes as few as it can: "* B *" on "x b y b z" gives "x" and "y b z".
    const std::vector<MatchCase> cases = {
        {{{"_ B", "underscore"}, {"A B", "word"}, {"* B", "star"}}, "a b", "underscore"},
        {{{"* B", "star"}, {"A B", "word"}}, "A B", "word"},
        {{{"* B", "star"}, {"A C", "word"}}, "a b", "star"},
        {{{"HELLO _", "underscore"}, {"HELLO THERE", "word"}}, "hello there", "underscore"},
        {{{"A B C", "abc"}, {"A *", "astar"}}, "a b d", "astar"},
        {{{"A B *", "ab"}, {"A * D", "ad"}}, "a b d", "ab"},
        {{{"* B *", "<star index=\"1\"/>|<star index=\"2\"/>"}}, "x b y b z", "x|y b z"},
        {{{"I LIKE *", "[<star/>]"}}, "I like Green Tea", "[Green Tea]"},
        {{{"HELLO *", "star"}}, "hello", ""},
        {{{"HELLO", "hi"}}, "goodbye", ""},
        {{{"*", "any"}, {"HELLO", "hi"}}, "hello friend", "any"},
        {{{"WHAT IS *", "<star/>?"}, {"WHAT IS *  *", "two"}}, "what is the  time", "two"},
    };
    for (const MatchCase& c : cases) {
        // A new bot for each row, since categories left from an earlier row could win or catch the
        // input.
        BotFixture f;
        std::string xml;
        for (const auto& [pattern, templ] : c.categories) xml += Category(pattern, templ);
        f.Load(xml);
        EXPECT_EQ(f.Ask(c.input), c.expected) << "input: " << c.input;
    }
}

TEST(MatchingTest, ThatAndTopicTakePartInThePathAndCapture) {
    BotFixture f;
    f.Load(Category("ASK", "Do you like green tea?") + Category("YES", "Yes to what?") +
           Category("YES", "Good, <thatstar/> it is.", "DO YOU LIKE *") + "<topic name=\"COOKING *\">" +
           Category("YES", "Cooking <topicstar/>, yes.") + "</topic>");
    // Nothing has been said yet, so the that part is empty and "DO YOU LIKE *" cannot fit; the
    // plain YES answers.
    EXPECT_EQ(f.Ask("yes"), "Yes to what?");
    EXPECT_EQ(f.Ask("ask"), "Do you like green tea?");
    // The previous answer is now the tea question. Its words after "Do you like" go to <thatstar/>
    // in the case they were said in.
    EXPECT_EQ(f.Ask("yes"), "Good, green tea it is.");
    // The previous answer no longer begins with "Do you like", so after this the topic alone
    // decides: "COOKING *" fits and <topicstar/> is "rice".
    f.user->Predicates().Add("topic", "cooking rice");
    EXPECT_EQ(f.Ask("yes"), "Cooking rice, yes.");
}

// Categories without <that> and topic are stored apart from the trie; these cases hold them against
// every kind of <that> and topic pattern at the same input.
TEST(MatchingTest, CategoriesWithoutThatOrTopicComeLastAtTheirInput) {
    struct Case {
        // More than a label: the loop looks for the word "empty" in it to decide whether the
        // opening question is asked.
        std::string what;
        std::string categories;
        std::string topic;
        std::string input;
        std::string expected;
    };
    // "ASK" answers "Do you like tea?", so the <that> of the line after it is "DO YOU LIKE TEA".
    auto withTopic = [](std::string_view topic, std::string_view that, std::string_view templ) {
        // Writes the category out by hand because it needs both a <that> and a <topic> of its own.
        return "<category><pattern>YES</pattern><that>" + std::string(that) + "</that><topic>" +
               std::string(topic) + "</topic><template>" + std::string(templ) + "</template></category>";
    };
    // That stands before topic in the path, so the word DO in a that pattern decides before
    // COOKING is looked at. In the last case "YES * TOO" fits "yes tea too" but its that, NO, does
    // not; the matcher then lets the star of "YES *" grow from "tea" to "tea too" and reaches the
    // plain category.
    const std::vector<Case> cases = {
        {"a that pattern wins", Category("YES", "plain") + Category("YES", "that", "DO YOU *"), "", "yes",
         "that"},
        {"an underscore that wins", Category("YES", "plain") + Category("YES", "under", "_"), "", "yes",
         "under"},
        {"a topic pattern wins", Category("YES", "plain") + withTopic("COOKING", "*", "topic"), "cooking",
         "yes", "topic"},
        {"an underscore topic wins", withTopic("_", "*", "under") + Category("YES", "plain"), "cooking",
         "yes", "under"},
        {"a that word beats a topic word",
         withTopic("COOKING", "*", "topic") + Category("YES", "that", "DO YOU *"), "cooking", "yes", "that"},
        {"a failing that pattern falls back", Category("YES", "that", "NO WAY *") + Category("YES", "plain"),
         "", "yes", "plain"},
        {"an explicit * that and topic is the same path",
         Category("YES", "first") + withTopic("*", "*", "second"), "", "yes", "second"},
        {"the stars take the whole that and topic",
         Category("YES", "[<thatstar/>][<topicstar/>]") + withTopic("COOKING", "NO", "no"), "cooking rice",
         "yes", "[Do you like tea][cooking rice]"},
        {"an empty that and topic give empty stars", Category("YES", "[<thatstar/>][<topicstar/>]"), "",
         "yes", "[][]"},
        {"a wildcard before the end still reaches it",
         Category("YES *", "plain <star/>") + Category("YES * TOO", "too", "NO"), "", "yes tea too",
         "plain tea too"},
    };
    for (const Case& c : cases) {
        BotFixture f;
        f.Load(Category("ASK", "Do you like tea?") + c.categories);
        // The empty-star case asks nothing first, so its <that> is empty.
        if (c.what.find("empty") == std::string::npos) {
            EXPECT_EQ(f.Ask("ask"), "Do you like tea?");
        }
        // Set after the opening question, so that it takes part in the tested line alone.
        f.user->Predicates().Add("topic", c.topic);
        EXPECT_EQ(f.Ask(c.input), c.expected) << c.what;
    }
}

TEST(MatchingTest, ThatIsTheLastSentenceOfAMultiSentenceAnswer) {
    BotFixture f;
    f.Load(Category("HI", "Hello! I am Oru. What is your name?") +
           Category("*", "Nice to meet you, <star/>.", "WHAT IS YOUR NAME") + Category("*", "Fallback.") +
           Category("I AM *", "You are <star/>.", "I AM ORU"));
    EXPECT_EQ(f.Ask("hi"), "Hello! I am Oru. What is your name?");
    // Both indexes count backwards: the first picks the answer, 1 being the latest, and the second
    // the sentence within it, 1 being the last.
    EXPECT_EQ(f.user->That(1, 1), "What is your name?");
    EXPECT_EQ(f.user->That(1, 2), "I am Oru.");
    EXPECT_EQ(f.Ask("Ann"), "Nice to meet you, Ann.");
    // The same input gets another answer because the bot's last sentence is now "Nice to meet you,
    // Ann.", which the that pattern does not fit.
    EXPECT_EQ(f.Ask("Ann"), "Fallback.");
}

// Markup that an answer passes through is not part of what the bot said: <that> matching, <thatstar/> and
// <that/> see the text alone, cut into sentences that keep their closing marks.
TEST(MatchingTest, ThatSeesTheAnswersTextWithoutMarkup) {
    struct Case {
        std::string what;
        std::string answer;    // template of "ASK"; the answer shows it unchanged unless shown says otherwise
        std::string last;      // <that/> afterwards
        std::string before;    // <that index="1,2"/> afterwards
        std::string thatStar;  // the two <thatstar/> of "* LIKE *"
        std::string shown = {};
    };
    // A line break counts as a blank, so "there<br/>do" is read as "there do", while inline
    // elements vanish without one and "<b>Wow</b>..." becomes "Wow...". Without a closing mark a
    // break does not end a sentence, which is why the third case has no sentence before.
    const std::vector<Case> cases = {
        {"a line break", "Hi.<br/>Do you like cats?", "Do you like cats?", "Hi.", "Do you,cats"},
        {"an xhtml line break", "Hi!<html:br/>Do you like cats?", "Do you like cats?", "Hi!", "Do you,cats"},
        {"a break between words", "Hello there<br/>do you like cats?", "Hello there do you like cats?", "",
         "Hello there do you,cats"},
        {"inline elements", "<b>Wow</b>... Do you like <i>cats</i>?!", "Do you like cats?!", "Wow...",
         "Do you,cats"},
        {"an element with attributes", "See <a href=\"x?a=1&amp;b=2\">this</a>. Do you like cats?",
         "Do you like cats?", "See this.", "Do you,cats"},
        {"a less-than sign is text", "Is 2 &lt; 3? Do you like cats?", "Do you like cats?", "Is 2 < 3?",
         "Do you,cats", "Is 2 < 3? Do you like cats?"},
        {"a wordless tail stays with its sentence", "Do you like cats? :-)", "Do you like cats? :-)", "",
         "Do you,cats"},
    };
    for (const Case& c : cases) {
        BotFixture f;
        // One template prints both that stars and both that sentences, so a single question checks
        // them together.
        const std::string xml =
            Category("ASK", c.answer) +
            Category("*", "<thatstar/>,<thatstar index=\"2\"/>|<that/>|<that index=\"1,2\"/>", "* LIKE *");
        // Loads with an aiml element of its own, because the html prefix used in one case has to
        // be declared there.
        Status loaded = f.bot.LoadAimlText(
            "<aiml version=\"1.0.1\" xmlns:html=\"http://www.w3.org/1999/xhtml\">" + xml + "</aiml>",
            "t.aiml");
        ASSERT_TRUE(loaded.Ok()) << loaded.Message();
        EXPECT_EQ(f.Ask("ask"), c.shown.empty() ? c.answer : c.shown) << c.what;
        // These two checks must come before the next Ask, whose answer becomes the latest one and
        // moves the indexes on.
        EXPECT_EQ(f.user->That(1, 1), c.last) << c.what;
        EXPECT_EQ(f.user->That(1, 2), c.before) << c.what;
        EXPECT_EQ(f.Ask("yes"), c.thatStar + "|" + c.last + "|" + c.before) << c.what;
    }
}

TEST(MatchingTest, InputIsSubstitutedSplitFittedAndAnsweredPerSentence) {
    BotFixture f;
    f.bot.Substitutions().Add(" i'm ", " I am ");
    // Substitution runs before splitting. Without this entry the dot in "Mr. Smith" would cut the
    // name into two sentences and MR SMITH would not be reached.
    f.bot.Substitutions().Add("mr.", "mr");
    f.Load(Category("I AM *", "Hi <star/>.") + Category("HOW ARE YOU", "Fine.") +
           Category("MR SMITH", "Him."));
    Response result = f.bot.Chat("I'm  Ann-Marie!!  how are YOU?; what", *f.user);
    // Runs of marks such as "!!" and "?;" make no empty sentences. The double blank is still
    // there, since these are the sentences before they are fitted for matching.
    EXPECT_EQ(result.inputSentences, (std::vector<std::string>{"I am  Ann-Marie", "how are YOU", "what"}));
    // A sentence without a match keeps its place as an empty entry here, but adds nothing to the
    // joined output, not even a blank.
    EXPECT_EQ(result.outputSentences, (std::vector<std::string>{"Hi Ann Marie.", "Fine.", ""}));
    EXPECT_EQ(result.output, "Hi Ann Marie. Fine.");
    EXPECT_EQ(f.Ask("Mr. Smith"), "Him.");
    // Marks alone leave no sentence to match, so the answer is empty although input was given.
    EXPECT_EQ(f.Ask("...?!"), "");
}

TEST(NormaliserTest, SubstitutionsAreWholeWordSinglePassAndLongestFirst) {
    SettingsMap map;
    map.Add("I", "you");
    map.Add("you", "I");
    map.Add("you are", "I am");
    map.Add("dont", "do not");
    SubstitutionTable table;
    table.Update(map);
    EXPECT_EQ(table.Apply("I think you are right, you know; I'd say Idont dont."),
              "you think I am right, I know; I'd say Idont do not.");
    // Dashes, the ellipsis and angle quotes end a word, while the curly apostrophe and accented
    // letters belong to it.
    EXPECT_EQ(table.Apply("I—you… I’d «you» éyou"), "you—I… I’d «I» éyou");
}

// Typographic punctuation and spaces separate words like their ASCII kin, and case folding knows every
// script, so translated lines reach the same categories.
TEST(MatchingTest, UnicodePunctuationSpacesAndCaseFoldForMatching) {
    BotFixture f;
    f.Load(Category("I AM SAD", "sad") + Category("GOOD MORNING", "morning") +
           Category("HELLO THERE", "there") + Category("IT S ME", "me") + Category("HELLO", "hello") +
           Category("I LIVE IN MÜNCHEN", "Munich") + Category("I LIVE ON * STREET", "[<star/>]") +
           Category("COOPERATE", "together") + Category("STRASSE", "street") +
           Category("I AM FROM *", "<uppercase><star/></uppercase>|<star/>"));
    // Folding serves the match alone; stars return the text as typed, so "Große Straße" comes back
    // with its ß. The ß folds to SS and reaches STRASSE, U plus a combining diaeresis equals Ü,
    // full-width letters equal ASCII ones, and a soft hyphen is dropped so that "co" and "operate"
    // join.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"I am sad…", "sad"},
        {"good\u00A0morning", "morning"},
        {"good\u3000morning!", "morning"},
        {"hello—there", "there"},
        {"hello – there", "there"},
        {"“hello”", "hello"},
        {"it’s me", "me"},
        {"ｈｅｌｌｏ！", "hello"},
        {"i live in münchen", "Munich"},
        {"I LIVE IN MU\u0308NCHEN", "Munich"},
        {"i live on Große Straße street", "[Große Straße]"},
        {"i live on ÇAĞLAYAN street", "[ÇAĞLAYAN]"},
        {"co\u00ADoperate", "together"},
        {"straße", "street"},
        {"i am from İzmir, ışık", "İZMIR IŞIK|İzmir ışık"},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(f.Ask(input), expected) << input;
}

TEST(NormaliserTest, FittingAndWildcardValues) {
    std::string display;
    std::string upper;
    // Fills two outputs from one text: display keeps the case for stars, upper is the form used
    // for matching. Marks become blanks, blanks at the ends go, and runs shrink to one, so "It's"
    // turns into two words.
    FitInput("  Xin chào, bạn!  It's 5 o'clock. ", display, upper);
    EXPECT_EQ(display, "Xin chào bạn It s 5 o clock");
    std::string shouted;
    FitInput("XIN CHÀO BẠN IT S 5 O CLOCK", display, shouted);
    // The same words typed in capitals, accents included, must give the same matching form.
    EXPECT_EQ(upper, shouted);
    // Wildcards become words of their own even when written against a word without a blank.
    EXPECT_EQ(FitPattern("hello*there _ you"), "HELLO * THERE _ YOU");
    EXPECT_TRUE(WildcardMatch("*", "ANYTHING AT ALL"));
    EXPECT_FALSE(WildcardMatch("*", ""));
    EXPECT_TRUE(WildcardMatch("BLUE *", "BLUE SKY"));
    EXPECT_FALSE(WildcardMatch("BLUE *", "BLUE"));
    EXPECT_TRUE(WildcardMatch("", ""));
}

}  // namespace
}  // namespace oru::aiml
