// The bot wrapper: settings in their fixed order, the gender line, the stored brain and its failures.
#include "game/conversation/chatbot_mobile_web.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "platform/aiml/xml_text.h"
#include "tests/support/test_world.h"

namespace oru::game {
namespace {

using testing::TestWorld;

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

std::unique_ptr<ChatbotMobileWeb> Loaded(const std::string& gender) {
    auto bot = std::make_unique<ChatbotMobileWeb>();
    bot->LoadSettings(Settings(gender), kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kSplitters);
    pugi::xml_document doc;
    EXPECT_TRUE(aiml::ParseXml(doc, kAiml, aiml::XmlKind::Aiml).Ok());
    bot->loadAIMLFromXML({&doc}, {"test"});
    return bot;
}

TEST(ChatbotMobileWeb, GenderLineFollowsTheSetting) {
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
    EXPECT_EQ(bot->getOutput("hello"), "Hello!");  // the gate opened again before the failing step
}

TEST(ChatbotMobileWeb, FirstRunSavesTheFreshTopicAndTheBrainComesBack) {
    TestWorld w;
    {
        auto bot = Loaded("0");
        bot->LoadBrain();
        EXPECT_TRUE(w.log().Contains("Brain not loaded"));
        bot->SaveBrain();
        EXPECT_EQ(
            w.engine().Prefs().GetString("Brain-Graphmaster"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><root><item name=\"TOPIC\" value=\"*\" /></root>");
        EXPECT_EQ(bot->getOutput("my name is Mai"), "Hi Mai.");
        EXPECT_EQ(bot->getOutput("nothing matches this"), "");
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
    EXPECT_THROW(bot->LoadSettings(Settings("0"), "<root><!-- no --></root>", kEmpty, kEmpty, kEmpty, kEmpty,
                                   kSplitters),
                 BotLoadError);
    auto good = Loaded("0");
    good->getOutput("my name is Lan");
    w.engine().Prefs().SetString("Brain-Graphmaster", "<root><item name=");
    good->LoadBrain();
    EXPECT_TRUE(w.log().Contains("Brain not loaded"));
    EXPECT_EQ(good->myUser->Predicates().Get("name"), "Lan");
}

}  // namespace
}  // namespace oru::game
