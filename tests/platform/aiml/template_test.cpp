// Template elements of AIML 1.0.1, the three condition forms, and the limits on runaway knowledge.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "platform/aiml/plain_xml_reader.h"
#include "platform/aiml/template_compiler.h"
#include "tests/platform/aiml/aiml_test_support.h"

namespace oru::aiml {
namespace {

using testing::BotFixture;
using testing::Category;

// Asks lines of bots whose templates use the elements one by one, then runs knowledge that loops,
// fans out or floods, and checks where the answer stops. The table test shares one setup of
// settings, maps, predicates and helper categories. The limit tests look at the joined output, the
// sentence lists, the stop reason and the log together, because the TIMEOUT text is the same for
// each limit. They replace the clock or raise the timeout, so that the speed of the machine does
// not pick the limit. One test goes without a bot and compiles templates straight from the
// reader's tree.
struct TemplateCase {
    const char* pattern;
    const char* templ;
    const char* input;
    const char* expected;
    const char* before = "";  // a line asked first
};

class TemplateElementTest : public ::testing::TestWithParam<TemplateCase> {};

TEST_P(TemplateElementTest, GivesTheExpectedAnswer) {
    const TemplateCase& c = GetParam();
    BotFixture f;
    f.bot.GlobalSettings().Add("name", "Oru");
    // "I" gives "you" and "you" gives "me", so the <person> rows would come out wrong if replaced
    // text were replaced again.
    f.bot.PersonSubstitutions().Add("I", "you");
    f.bot.PersonSubstitutions().Add("you", "me");
    f.bot.PersonSubstitutions().Add("my", "your");
    f.bot.Person2Substitutions().Add("with me", "with you");
    f.bot.GenderSubstitutions().Add("he", "she");
    f.bot.GenderSubstitutions().Add("his", "her");
    // A fixed wall clock makes the <date> rows give the same text on any day.
    f.bot.SetSystemClock(
        [] { return std::chrono::system_clock::from_time_t(1718452800); });  // 2024-06-15 12:00 UTC
    f.user->Predicates().Add("mood", "happy today");
    f.user->Predicates().Add("a", "1");
    // These helpers serve rows that need a target, a setter or an earlier answer. They count in
    // <size/>: the tested category and four helpers make the 5 that one row expects, so adding a
    // helper changes that row.
    f.Load(Category(c.pattern, c.templ) + Category("SRAI TARGET", "target reached") +
           Category("SET CITY *", "<think><set name=\"city\"><star/></set></think>") +
           Category("SAY HELLO", "Hello there. How are you?") + Category("ECHO *", "echo <star/>"));
    // Looks at the first character, so before may be empty but must not be null. The earlier line
    // leaves behind a previous answer or a predicate that the tested template reads.
    if (*c.before) f.Ask(c.before);
    EXPECT_EQ(f.Ask(c.input), c.expected) << c.templ;
}

// Indexes past what exists give empty text: "test a b and c" fills stars 1 and 2, and star 3
// prints nothing. In the <input/> row both sentences come in one request, so while "test two" is
// answered, index 2 is "echo one" and the output joins both answers. In the city row "MÜNCHEN" and
// "münchen" are equal but "MUNCHEN" is not: case is folded, accents are kept.
INSTANTIATE_TEST_SUITE_P(
    Elements, TemplateElementTest,
    ::testing::Values(
        TemplateCase{"TEST *", "[<star/>]", "test Big Day", "[Big Day]"},
        TemplateCase{"TEST * AND *", "<star index=\"2\"/>,<star index=\"1\"/>,<star index=\"3\"/>.",
                     "test a b and c", "c,a b,."},
        TemplateCase{"TEST", "<that/> / <that index=\"1,2\"/> / <that index=\"2,1\"/>", "test",
                     "How are you? / Hello there. /", "say hello"},
        TemplateCase{"TEST *", "<input/> / <input index=\"2\"/>", "echo one. test two",
                     "echo one test two / echo one"},
        TemplateCase{"TEST",
                     "<set name=\"color\"> blue   sky </set> <get name=\"COLOR\"/> <get name=\"none\"/>.",
                     "test", "blue sky blue sky ."},
        TemplateCase{"TEST", "I am <bot name=\"name\"/>.", "test", "I am Oru."},
        TemplateCase{"TEST", "<srai>srai <uppercase>target</uppercase></srai>!", "test", "target reached!"},
        TemplateCase{"TEST *", "<sr/>", "test srai target", "target reached"},
        TemplateCase{"TEST", "<random><li>only</li></random>", "test", "only"},
        TemplateCase{"TEST",
                     "<condition name=\"mood\" value=\"happy *\">glad</condition>|"
                     "<condition name=\"mood\" value=\"sad\">sorry</condition>",
                     "test", "glad|"},
        TemplateCase{"TEST",
                     "<condition name=\"mood\"><li value=\"sad\">sorry</li><li value=\"happy *\">smile</li>"
                     "<li>other</li></condition>",
                     "test", "smile"},
        TemplateCase{"TEST", "<condition name=\"unset\"><li value=\"*\">set</li><li>not set</li></condition>",
                     "test", "not set"},
        TemplateCase{"TEST",
                     "<condition><li name=\"b\" value=\"*\">b</li><li name=\"a\" value=\"1\">a is 1</li>"
                     "<li>none</li></condition>",
                     "test", "a is 1"},
        TemplateCase{"TEST", "<condition><li name=\"b\" value=\"*\">b</li><li>none</li></condition>", "test",
                     "none"},
        TemplateCase{"TEST", "<think><set name=\"x\">1</set>hidden</think>done <get name=\"x\"/>", "test",
                     "done 1"},
        TemplateCase{"TEST *", "<person><star/></person> / <person/>", "test I like you and my cat",
                     "you like me and your cat / you like me and your cat"},
        TemplateCase{"TEST *", "<person2/>", "test play with me", "play with you"},
        TemplateCase{"TEST *", "<gender/>", "test he lost his hat", "she lost her hat"},
        TemplateCase{"TEST *", "<formal><star/></formal>", "test hello big WORLD", "Hello Big World"},
        TemplateCase{"TEST *", "<uppercase><star/></uppercase> <lowercase>MiXeD</lowercase>", "test abc",
                     "ABC mixed"},
        TemplateCase{"TEST", "<sentence>hello there. how are you? fine</sentence>", "test",
                     "Hello there. How are you? Fine"},
        TemplateCase{"TEST",
                     "<uppercase>café</uppercase> <lowercase>ÇA VA ΣΟΦΙΑ</lowercase> "
                     "<formal>élodie DUPONT-ÿves</formal> <sentence>été. ça va? ǆungla</sentence>",
                     "test", "CAFÉ ça va σοφια Élodie Dupont-ÿves Été. Ça va? ǅungla"},
        TemplateCase{"TEST",
                     "<condition name=\"city\" value=\"MÜNCHEN\">yes</condition>|"
                     "<condition name=\"city\"><li value=\"BERLIN\">no</li><li value=\"MUNCHEN\">bare</li>"
                     "<li value=\"münchen\">folded</li></condition>",
                     "test", "yes|folded", "set city münchen"},
        TemplateCase{"TEST", "<date format=\"%Y-%m\"/>|<date format=\"%n%s%Y\"/>", "test", "2024-06|2024"},
        TemplateCase{"TEST", "<id/> <size/>", "test", "tester 5"},
        TemplateCase{"TEST", "<get name=\"a\"/> <get name=\"a\"/>\n   <get name=\"a\"/>", "test", "1 1 1"},
        TemplateCase{"TEST", "a<gossip>secret</gossip>b", "test", "ab"},
        TemplateCase{"TEST",
                     "a<system>touch /tmp/oru-should-not-exist</system>b<javascript>x()</javascript>c",
                     "test", "abc"},
        TemplateCase{"TEST", "<b>bold <get name=\"a\"/></b><br/>", "test", "<b>bold 1</b><br/>"},
        TemplateCase{"TEST", "<srai>no such thing</srai>ok", "test", "ok"}));

// <person> and <person2> each apply their own map, whatever the settings put in it: here the 1.0.1 sense,
// first and third person under <person>, first and second under <person2>, swapped in one pass.
// A template text keeps one blank for each run of blanks, wherever the run stands: texts are checked many
// bytes at a time, so runs across those steps are the ones that could slip through.
TEST(TemplateTest, TextBlanksCollapseWhereverTheyStand) {
    // Both fillers are 40 bytes long. The second has a two-byte letter and a blank of its own, so
    // the run also meets non-ASCII bytes and another blank.
    for (const std::string& filler :
         {std::string(40, 'x'), std::string("caf\xC3\xA9 ") + std::string(34, 'y')}) {
        // Goes up to and including the size, which puts the run before, inside and after the text.
        // Two fillers, 41 positions and six kinds of run make 492 small documents.
        for (std::size_t at = 0; at <= filler.size(); ++at) {
            // A single tab is among them: a lone blank of another kind must become a space too,
            // not just longer runs.
            for (const char* blanks : {"  ", "\t", " \n ", "\r\n", "\f", "\v   "}) {
                std::string text = filler;
                // The position counts bytes, so at 4 in the second filler the run lands between
                // the two bytes of the letter. The reader lets broken bytes pass, and the expected
                // text is cut at the same place.
                text.insert(at, blanks);
                std::string expected = filler;
                expected.insert(at, " ");
                // The filler's own blank may join the inserted run.
                for (std::size_t twice; (twice = expected.find("  ")) != std::string::npos;)
                    expected.erase(twice, 1);
                std::string document = "<template>" + text + "</template>";
                XmlTree tree;
                ASSERT_TRUE(ReadPlainXml(document.data(), document.size(), tree));
                TemplateStore store;
                const AimlNames names(tree.Root());
                TemplateCompiler compiler(store, names);
                const Result<std::uint32_t> root = compiler.Compile(tree.Root());
                ASSERT_TRUE(root.Ok());
                // A template of text alone compiles to one node, so the root's own text is the
                // whole answer.
                EXPECT_EQ(store.View(store.nodes[root.Value()].text), expected) << at << " " << blanks;
            }
        }
    }
}

TEST(TemplateTest, PersonAndPerson2ApplyTheirOwnMaps) {
    BotFixture f;
    for (const auto& [find, replace] : {std::pair{"I", "he or she"},
                                        {"me", "him or her"},
                                        {"my", "his or her"},
                                        {"he", "I"},
                                        {"his", "my"}})
        f.bot.PersonSubstitutions().Add(find, replace);
    for (const auto& [find, replace] : {std::pair{"I", "you"}, {"you", "me"}, {"my", "your"}, {"your", "my"}})
        f.bot.Person2Substitutions().Add(find, replace);
    f.Load(Category("THIRD *", "<person/>|<person><star/></person>") +
           Category("SECOND *", "<person2/>|<person2><star/></person2>"));
    // "him" has no entry and stays as it is. The short <person/> must give the same as <person>
    // around <star/>, which is why each half of the answer is expected twice.
    EXPECT_EQ(f.Ask("third I told him my plan and he liked his part"),
              "he or she told him his or her plan and I liked my part|"
              "he or she told him his or her plan and I liked my part");
    // "my" and "your" change places as well: "your cat" becomes "my cat" while "my dog" becomes
    // "your dog".
    EXPECT_EQ(f.Ask("second I like your cat and you like my dog"),
              "you like my cat and me like your dog|you like my cat and me like your dog");
}

TEST(TemplateTest, VersionAndRandomVariety) {
    BotFixture f;
    // The six <li> cover plain text, a lone <srai>, text around a <srai>, and an empty item. The
    // words between two <li> are not a choice.
    f.Load(Category("VERSION", "<version/>") +
           Category("PICK",
                    "<random><li>a</li><li>b</li> text between <li>c</li><li><srai>version</srai></li>"
                    "<li>d <srai>version</srai>!</li><li/></random>"));
    EXPECT_EQ(f.Ask("version"), Bot::kVersion);
    std::set<std::string> seen;
    // With even picks, the chance that a given item is missing after 300 draws is (5/6)^300, about
    // 2 in 10^24, so the test does not fail by bad luck in practice.
    for (int i = 0; i < 300; ++i) seen.insert(f.Ask("pick"));
    // Set equality works both ways: each item must have come up, and nothing else, such as the
    // text between items, may have.
    EXPECT_EQ(seen, (std::set<std::string>{"a", "b", "c", std::string(Bot::kVersion),
                                           "d " + std::string(Bot::kVersion) + "!", ""}));
}

TEST(TemplateTest, SystemStaysInertAndIsLogged) {
    BotFixture f;
    const auto marker = std::filesystem::temp_directory_path() / "oru-aiml-system-marker";
    // A marker left over from an earlier run would look like an executed command, so it is removed
    // first.
    std::filesystem::remove(marker);
    f.Load(Category("RUN", "<system>touch " + marker.string() + "</system>done"));
    EXPECT_EQ(f.Ask("run"), "done");
    // The answer alone would not show whether the command ran; the absent file does. The element
    // adds no text, and the "done" after it is still said.
    EXPECT_FALSE(std::filesystem::exists(marker));
    EXPECT_TRUE(f.Logged("<system> is disabled"));
}

TEST(TemplateTest, SraiLoopEndsAtTheDepthLimitWithTheTimeoutMessage) {
    BotFixture f;
    // Three shapes of endless recursion: a category that calls itself, a pair that call each
    // other, and a pair that pass a star along. None has a way out, so the depth limit has to end
    // them.
    f.Load(Category("LOOP", "<srai>loop</srai>") + Category("PING", "<srai>pong</srai>") +
           Category("PONG", "<srai>ping</srai>") + Category("FINE", "fine") +
           Category("DEEP *", "<srai>deeper <star/></srai>") +
           Category("DEEPER *", "<srai>deep <star/></srai>"));
    Response result = f.bot.Chat("loop", *f.user);
    EXPECT_EQ(result.output, "TIMEOUT");
    // The output does not say which limit struck; the stop field does.
    EXPECT_EQ(result.stop, RequestStop::DepthLimit);
    EXPECT_EQ(f.Ask("ping"), "TIMEOUT");
    EXPECT_EQ(f.Ask("deep x"), "TIMEOUT");
    EXPECT_TRUE(f.Logged("depth"));
    // A stopped request leaves nothing behind that would hinder the next one.
    EXPECT_EQ(f.Ask("fine"), "fine");
}

TEST(TemplateTest, WideSraiFanOutEndsByItsWorkBudget) {
    BotFixture f;
    // About 28 hours in milliseconds, so the clock cannot end the request before the work budget
    // does.
    f.bot.GlobalSettings().Add("timeout", "100000000");
    auto thirty = [](const std::string& target) {
        std::string calls;
        for (int i = 0; i < 30; ++i) calls += "<srai>" + target + "</srai>";
        return calls;
    };
    // 30 + 30^2 + 30^3 calls: shallow, but more work than one request may do.
    f.Load(Category("WIDE", thirty("b")) + Category("B", thirty("c")) + Category("C", thirty("d")) +
           Category("D", "x"));
    // The full answer needs 30 + 900 + 27000 = 27930 calls, above the limit of 20000 per sentence,
    // though the nesting is just three deep and far from the depth limit of 64.
    Response result = f.bot.Chat("wide", *f.user);
    EXPECT_EQ(result.output, "TIMEOUT");
    EXPECT_EQ(result.stop, RequestStop::SraiLimit);
    // The same knowledge entered lower down costs 30 calls and is answered in full. The results of
    // neighbouring <srai> elements are joined without blanks.
    EXPECT_EQ(f.Ask("c"), std::string(30, 'x'));
}

TEST(TemplateTest, RequestOverTheTimeoutGetsTheTimeoutMessage) {
    BotFixture f;
    // Each reading of the clock moves it on by 100 ms.
    auto now = std::chrono::steady_clock::time_point{};
    // Time moves when it is read and not otherwise, so a request runs out after a fixed amount of
    // work on any machine. The lambda holds now by reference, so now must live as long as the bot
    // may read the clock.
    f.bot.SetSteadyClock([&now] { return now += std::chrono::milliseconds(100); });
    f.bot.GlobalSettings().Add("timeout", "1000");
    std::string chain;
    // Each step calls the next, up to step 30. From step 0 that is 30 calls, more than 1000 ms
    // allow at 100 ms a reading; from step 27 it is three.
    for (int i = 0; i < 30; ++i)
        chain += Category("STEP " + std::to_string(i), "<srai>step " + std::to_string(i + 1) + "</srai>");
    f.Load(chain + Category("STEP 30", "end") + Category("STEP 3 X", "short"));
    Response slow = f.bot.Chat("step 0", *f.user);
    EXPECT_EQ(slow.output, "TIMEOUT");
    EXPECT_EQ(slow.stop, RequestStop::TimedOut);
    // Asked after a request that ran out, this one has the full time again.
    EXPECT_EQ(f.Ask("step 27"), "end");
    // The time is the request's: the sentence that runs over ends it, and the ones before it are answered.
    Response partly = f.bot.Chat("step 27. step 0. step 27", *f.user);
    EXPECT_EQ(partly.output, "end TIMEOUT");
    EXPECT_EQ(partly.stop, RequestStop::TimedOut);
    // The third sentence is missing from the input list as well: sentences after the stop are not
    // reported as read.
    EXPECT_EQ(partly.inputSentences.size(), 2u);
    EXPECT_TRUE(
        f.Logged("sentence 2 of 3 stopped at the time limit (1000 ms); the sentences after it were "
                 "not answered"));
}

// A sentence that spends its own depth, srai or match-step budget gets the timeout message; the sentences
// before and after it are answered as if it were not there.
TEST(TemplateTest, EachSentenceHasItsOwnBudgets) {
    // stop is the reason expected for the whole request, even when sentences after the stopped one
    // were answered. logged is the part of the log line that names the sentence and its limit.
    struct Case {
        std::string input;
        std::string output;
        RequestStop stop;
        std::string logged;
    };
    auto thirty = [](const std::string& target) {
        std::string calls;
        for (int i = 0; i < 30; ++i) calls += "<srai>" + target + "</srai>";
        return calls;
    };
    std::string manyWords;
    // Sixty equal words, food for the category with ten wildcards loaded below.
    for (int i = 0; i < 60; ++i) manyWords += " w";
    // The message is said once in an answer: in the last case sentences 1 and 3 both stop, the log
    // tells of sentence 3, yet the output is "TIMEOUT fine" with no second TIMEOUT.
    const std::vector<Case> cases = {
        {"fine. loop. fine", "fine TIMEOUT fine", RequestStop::DepthLimit,
         "sentence 2 of 3 stopped at the srai depth limit (64 levels)"},
        {"wide; fine", "TIMEOUT fine", RequestStop::SraiLimit,
         "sentence 1 of 2 stopped at the srai count limit (20000 calls)"},
        {"fine." + manyWords + ". fine", "fine TIMEOUT fine", RequestStop::MatchStepLimit,
         "sentence 2 of 3 stopped at the match steps limit (1000000 steps)"},
        {"loop. fine. loop", "TIMEOUT fine", RequestStop::DepthLimit,
         "sentence 3 of 3 stopped at the srai depth limit"},
    };
    for (const Case& c : cases) {
        BotFixture f;
        f.bot.GlobalSettings().Add("timeout", "100000000");
        // Ten wildcards can be laid over the start of sixty words in more than 75 billion ways,
        // and the ZZ they need never comes. Trying them runs into the limit of 1000000 match
        // steps, while no <srai> is involved.
        f.Load(Category("LOOP", "<srai>loop</srai>") + Category("FINE", "fine") +
               Category("WIDE", thirty("b")) + Category("B", thirty("c")) + Category("C", thirty("d")) +
               Category("D", "x") + Category("* * * * * * * * * * ZZ", "never"));
        Response result = f.bot.Chat(c.input, *f.user);
        EXPECT_EQ(result.output, c.output) << c.input;
        EXPECT_EQ(result.stop, c.stop) << c.input;
        EXPECT_TRUE(f.Logged(c.logged)) << c.input;
    }
}

TEST(TemplateTest, ManyCheapSentencesAreAllAnsweredWithinTheRequestsCaps) {
    BotFixture f;
    f.bot.GlobalSettings().Add("timeout", "100000000");
    // Each "hi" costs two <srai> calls, so 12000 of them cost 24000, above the 20000 that one
    // sentence may spend. They are all answered because the count begins again with each sentence.
    f.Load(Category("HI", "<srai>hello</srai>") + Category("HELLO", "<srai>greeting</srai>") +
           Category("GREETING", "Hello.") + Category("FINE", "fine") +
           Category("BIG", std::string(100 * 1024, 'x')));
    std::string hi;
    // Four bytes a sentence make 48000 bytes, which stays below the input cap of 65536.
    for (int i = 0; i < 12000; ++i) hi += "hi. ";
    Response many = f.bot.Chat(hi, *f.user);
    EXPECT_EQ(many.stop, RequestStop::None);
    EXPECT_EQ(many.outputSentences, std::vector<std::string>(12000, "Hello."));
    // An answer that meets no limit writes nothing to the log.
    EXPECT_TRUE(f.logs.empty());

    // Input past the cap is not read, and the sentence the cut runs through goes with it.
    std::string fine;
    for (int i = 0; i < 12000; ++i) fine += "fine. ";
    // "fine. " takes 6 bytes, and 65536 / 6 is 10922 with 4 bytes over. The cut falls right after
    // the next "fine", before its dot, and that sentence is dropped although its word is whole.
    const std::size_t read = Bot::kMaxInputBytes / 6;
    Response cut = f.bot.Chat(fine, *f.user);
    EXPECT_EQ(cut.stop, RequestStop::InputLimit);
    EXPECT_EQ(cut.outputSentences, std::vector<std::string>(read, "fine"));
    EXPECT_TRUE(f.Logged("input stopped at the input length limit (65536 bytes); " + std::to_string(read) +
                         " sentences were read"));

    // The sentence that would take the answer past its cap is the last one.
    Response big = f.bot.Chat("big. big. big. fine", *f.user);
    EXPECT_EQ(big.stop, RequestStop::OutputLimit);
    // Two answers of 102400 bytes make 204800 and fit under 262144; a third would pass it. That
    // sentence gets the timeout message in place of its text, and "fine" after it has no entry at
    // all.
    EXPECT_EQ(big.outputSentences, (std::vector<std::string>{std::string(100 * 1024, 'x'),
                                                             std::string(100 * 1024, 'x'), "TIMEOUT"}));
    EXPECT_TRUE(
        f.Logged("sentence 3 of 4 stopped at the output size limit (262144 bytes); the sentences after "
                 "it were not answered"));
}

}  // namespace
}  // namespace oru::aiml
