// The bot wrapper: settings in their fixed order, the gender line, the stored brain and its failures.
#include "game/conversation/chatbot_mobile_web.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "platform/aiml/xml_text.h"
#include "platform/engine/resources.h"
#include "tests/support/test_world.h"

namespace oru::game {
namespace {

using testing::TestWorld;

// Only the gender differs between tests; the time-out and the two messages are the same in all of
// them.
std::string Settings(const std::string& gender) {
    return "<?xml version=\"1.0\"?><root><item name=\"gender\" value=\"" + gender +
           "\"/><item name=\"timeout\" value=\"2000\"/><item name=\"timeoutmessage\" value=\"Too long.\"/>"
           "<item name=\"notacceptinguserinputmessage\" value=\"Not now.\"/></root>";
}
const char* kEmpty = "<?xml version=\"1.0\"?><root></root>";
const char* kSplitters = "<?xml version=\"1.0\"?><root><item value=\".\"/></root>";
const char* kAiml =
    "<aiml><category><pattern>MY NAME IS *</pattern><template><think><set name=\"name\"><star/></set></think>"
    "Hi <get name=\"name\"/>.</template></category>"
    "<category><pattern>HELLO</pattern><template>Hello!</template></category></aiml>";

// The settings go in before the AIML, and the gender line is logged in the course of these two
// calls, so a test that looks for it needs its world before calling this.
std::unique_ptr<ChatbotMobileWeb> Loaded(const std::string& gender) {
    auto bot = std::make_unique<ChatbotMobileWeb>();
    bot->LoadSettings(Settings(gender), kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kSplitters);
    pugi::xml_document doc;
    EXPECT_TRUE(aiml::ParseXml(doc, kAiml, aiml::XmlKind::Aiml).Ok());
    bot->loadAIMLFromXML({&doc}, {"test"});
    return bot;
}

TEST(ChatbotMobileWeb, GenderLineFollowsTheSetting) {
    // "7" is a number without a meaning here and gives Unknown, while the text "she" below is no
    // number and makes loading fail.
    const std::pair<const char*, const char*> cases[] = {
        {"0", "bot sex : Female"}, {"1", "bot sex : Male"}, {"7", "bot sex : Unknown"}};
    for (const auto& [setting, line] : cases) {
        TestWorld w;
        Loaded(setting);
        EXPECT_TRUE(w.log().Contains(line)) << setting;
    }
    TestWorld w;
    auto bot = std::make_unique<ChatbotMobileWeb>();
    bot->LoadSettings(Settings("she"), kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kSplitters);
    pugi::xml_document doc;
    ASSERT_TRUE(aiml::ParseXml(doc, kAiml, aiml::XmlKind::Aiml).Ok());
    EXPECT_THROW(bot->loadAIMLFromXML({&doc}, {"test"}), BotLoadError);
    // The exception comes after the categories are in and input is accepted again, so the bot
    // answers "Hello!" and not the "Not now." of its settings.
    EXPECT_EQ(bot->getOutput("hello"), "Hello!");  // the gate opened again before the failing step
}

TEST(ChatbotMobileWeb, FirstRunSavesTheFreshTopicAndTheBrainComesBack) {
    TestWorld w;
    {
        auto bot = Loaded("0");
        bot->LoadBrain();
        EXPECT_TRUE(w.log().Contains("Brain not loaded"));
        bot->SaveBrain();
        // A fresh user has one predicate only, the topic with the value "*". The comparison is of
        // the whole text, so a change in the declaration, the spacing or the order of the
        // attributes shows up here.
        EXPECT_EQ(
            w.engine().Prefs().GetString("Brain-Graphmaster"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><root><item name=\"TOPIC\" value=\"*\" /></root>");
        EXPECT_EQ(bot->getOutput("my name is Mai"), "Hi Mai.");
        EXPECT_EQ(bot->getOutput("nothing matches this"), "");
        // Saved once more after the name is learnt, so the brain in the preferences now holds
        // "Mai" for the second run.
        bot->SaveBrain();
    }
    w.Restart();
    auto bot = Loaded("0");
    bot->LoadBrain();
    EXPECT_TRUE(w.log().Contains("Brain loaded"));
    EXPECT_EQ(bot->myUser->Predicates().Get("name"), "Mai");
}

TEST(ChatbotMobileWeb, ABrokenSettingsDocumentStopsLoadingAndABrokenBrainKeepsThePredicates) {
    TestWorld w;
    auto bot = std::make_unique<ChatbotMobileWeb>();
    // The second document is well-formed but its root holds nothing but a comment; that is
    // refused, while the empty root of kEmpty is accepted.
    EXPECT_THROW(bot->LoadSettings(Settings("0"), "<root><!-- no --></root>", kEmpty, kEmpty, kEmpty, kEmpty,
                                   kSplitters),
                 BotLoadError);
    auto good = Loaded("0");
    good->getOutput("my name is Lan");
    w.engine().Prefs().SetString("Brain-Graphmaster", "<root><item name=");
    // A brain that cannot be read must not clear what the bot knows already, so the name given
    // before the load is still there afterwards.
    good->LoadBrain();
    EXPECT_TRUE(w.log().Contains("Brain not loaded"));
    EXPECT_EQ(good->myUser->Predicates().Get("name"), "Lan");
}

TEST(ChatbotMobileWeb, EveryChangeOfThePredicatesIsStoredQuietlyAndOnlyAChange) {
    TestWorld w;
    auto bot = Loaded("0");
    EXPECT_EQ(bot->getOutput("my name is Lan"), "Hi Lan.");  // before the brain was read: nothing stored
    EXPECT_FALSE(w.engine().Prefs().HasKey("Brain-Graphmaster"));
    // Storing on change starts only once LoadBrain has run, even when it found nothing; until then
    // a new predicate could overwrite a stored brain that was not read yet.
    bot->LoadBrain();
    bot->getOutput("my name is Mai");
    const std::string stored = w.engine().Prefs().GetString("Brain-Graphmaster");
    // Predicate names are stored in capitals, although the AIML writes "name" and Get("name")
    // finds it.
    EXPECT_NE(stored.find("name=\"NAME\" value=\"Mai\""), std::string::npos) << stored;
    EXPECT_FALSE(w.log().ContainsPart("Brain saved"));
    // Saving clears the dirty mark, so any write to the preferences made by the next line would
    // set it again and be noticed.
    ASSERT_TRUE(w.engine().Prefs().Save());
    bot->getOutput("hello");  // changes no predicate: the preferences stay clean, nothing to write
    EXPECT_FALSE(w.engine().Prefs().IsDirty());
}

TEST(ChatbotMobileWeb, AStoredBrainThatDoesNotLoadIsKeptAsideBeforeAFreshOneReplacesIt) {
    // Two ways to fail: text cut off in the middle of a tag, and a well-formed document whose root
    // holds only a comment. Both must be kept.
    const char* broken[] = {"<root><item name=", "<?xml version=\"1.0\"?><root><!-- x --></root>"};
    for (const char* text : broken) {
        TestWorld w;
        w.engine().Prefs().SetString("Brain-Graphmaster", text);
        auto bot = Loaded("0");
        bot->LoadBrain();
        EXPECT_TRUE(w.log().Contains("Brain not loaded")) << text;
        std::vector<std::filesystem::path> copies;
        // Looks for the prefix at position 0 only; the rest of the name is left open.
        for (const auto& e : std::filesystem::directory_iterator(w.dataDir()))
            if (e.path().filename().string().rfind("Brain-Graphmaster.broken-", 0) == 0)
                copies.push_back(e.path());
        ASSERT_EQ(copies.size(), 1u) << text;
        EXPECT_EQ(ReadWholeFile(copies[0]), text);
        const auto warnings = w.log().Texts(LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 1u) << text;
        // The warning names the full path of the copy, so the user can find it.
        EXPECT_NE(warnings[0].find(copies[0].string()), std::string::npos) << warnings[0];
        bot->getOutput("my name is Mai");  // the fresh brain replaces the unreadable text only now
        w.Restart();
        auto again = Loaded("0");
        again->LoadBrain();
        // After the restart the name can only come from the stored brain, which shows that the
        // fresh one took the place of the unreadable text and loads normally.
        EXPECT_EQ(again->myUser->Predicates().Get("name"), "Mai") << text;
    }
}

}  // namespace
}  // namespace oru::game
