// The game driven as a player drives it: the start menu's questions, the play scene, the chat road.
#include <gtest/gtest.h>

#include "game/app/game_manager.h"
#include "game/conversation/chat_window_example_mobile_web.h"
#include "game/core/event_dispatcher.h"
#include "game/core/my_constant.h"
#include "game/scenes/scenes.h"
#include "game/screens/main_menu.h"
#include "game/screens/menu_game_play.h"
#include "game/screens/text_chat.h"
#include "platform/adsdk/ad_house.h"
#include "tests/fakes/fake_http_server.h"
#include "tests/fakes/fake_translation_server.h"
#include "tests/game/play_game.h"
#include "tests/support/killed_child.h"
#include "tests/support/net_world.h"

namespace oru::game {
namespace {

using testing::TestWorld;

// Plays the game from the start menu through to the chat and the shops, with fake services behind
// it. The play scene opens only when the questions are answered and the load has reached 90%, so
// both orders of these two are tried. The chat tests pass the menu with
// AnswerQuestionsAndWaitForPlay, send lines with Say and read the result from Bubbles. Without
// translation the answer is there when the call returns; with it, frames must be stepped until the
// service has replied. Restarts and a killed child process show what is kept between runs.
TEST(StartMenu, FirstStartAsksGenderThenAgeAndOpensThePlaySceneAtNinetyPercent) {
    Game g;
    g.w.Step();
    EXPECT_TRUE(GameObject::Find("objGioiTinh"));
    EXPECT_FALSE(GameObject::Find("objTuoi"));
    EXPECT_FALSE(GameObject::Find("Loading"));
    g.w.Step();
    EXPECT_TRUE(g.w.log().Contains("Pro :0"));
    g.ButtonNamed("btNu").Click();
    EXPECT_EQ(g.w.engine().Prefs().GetInt(std::string(MyConstant::keyGioiTinh), -1), 1);
    EXPECT_FALSE(GameObject::Find("objGioiTinh"));
    EXPECT_TRUE(GameObject::Find("objTuoi"));
    // Wait at the age question until the loading holds at 90%: nothing opens without an answer.
    for (int i = 0; i < 60; ++i) g.w.Step();
    EXPECT_FALSE(g.InPlayScene());
    auto label = FindAny("textLoading")->GetComponent<Text>();
    EXPECT_EQ(label->text(), "Loading 90%");
    const auto prefsBefore = g.w.engine().Prefs().GetInt(std::string(MyConstant::keyGioiTinh));
    g.ButtonNamed("bt18").Click();  // the answer after 90% opens the gate at once
    EXPECT_EQ(g.w.engine().Prefs().GetInt(std::string(MyConstant::keyGioiTinh)), prefsBefore);
    EXPECT_FALSE(g.w.engine().Prefs().HasKey(std::string(MyConstant::keyTuoi)));
    g.w.Step();
    EXPECT_TRUE(g.InPlayScene());
}

TEST(StartMenu, AnswersBeforeNinetyPercentWaitForTheLoadAndAReturningUserSkipsTheQuestions) {
    Game g;
    g.w.Step(2);
    g.ButtonNamed("btNam").Click();
    // Both answers come while the load is still under way, so the menu goes on to the loading
    // display instead of opening the scene.
    g.ButtonNamed("bt15").Click();
    EXPECT_TRUE(GameObject::Find("Loading"));
    g.w.Step();
    auto load = g.Menu()->load();
    ASSERT_TRUE(load);
    std::vector<float> progress;
    int frames = 0;
    while (!g.InPlayScene() && frames < 120) {
        // Read before the step, so the last entry is the progress with which the opening frame
        // began. The limit of 120 frames ends the loop if the load never gets there.
        progress.push_back(load->progress());
        g.w.Step();
        ++frames;
    }
    ASSERT_TRUE(g.InPlayScene());
    // The routine opens the gate at its first frame that sees 90%, and the scene opens in that frame.
    ASSERT_GE(progress.size(), 2u);
    EXPECT_FLOAT_EQ(progress.back(), 0.9f);
    EXPECT_LT(progress[progress.size() - 2], 0.9f);
    // This answer saves 0, so the default of -1 is needed to tell it from a key that was never
    // written.
    EXPECT_EQ(g.w.engine().Prefs().GetInt(std::string(MyConstant::keyGioiTinh), -1), 0);

    g.Restart();  // a returning user
    g.w.Step();
    // The saved gender answer is enough to skip the questions, and the loading shows in the first
    // frame.
    EXPECT_FALSE(GameObject::Find("objGioiTinh"));
    EXPECT_TRUE(GameObject::Find("Loading"));
    for (int i = 0; i < 120 && !g.InPlayScene(); ++i) g.w.Step();
    EXPECT_TRUE(g.InPlayScene());
}

TEST(StartMenu, TheLoadingNumberHasAtMostSevenDigitsAndNoFloatNoise) {
    const float threeQuarters = 0.9f * (3.0f / 4.0f);  // a load at its third step of four
    // The expected texts have at most seven significant digits, as printf's %.7g gives them.
    // Trailing zeros go, so 81 has no point, and 123456789 needs the exponent form.
    const std::vector<std::pair<float, std::string>> cases = {
        {threeQuarters * 100.0f, "67.5"},
        {0.9f * (9.0f / 10.0f) * 100.0f, "81"},
        {0.9f * 100.0f, "90"},
        {0.5f * 100.0f, "50"},
        {0.0f, "0"},
        {0.9f, "0.9"},
        {0.9f * (1.0f / 7.0f) * 100.0f, "12.85714"},
        {1.0f / 3.0f, "0.3333333"},
        {123456789.0f, "1.234568e+08"},
        {-2.5f, "-2.5"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(MainMenu::FormatFloat(value), text) << value;
}

TEST(ChatRoad, TranslationOffAnswersInsideTheClick) {
    Game g;
    g.AnswerQuestionsAndWaitForPlay();
    ASSERT_FALSE(GameManager::instance->translateAble);
    g.Say("hello");
    // No frame is stepped after Say, so the answer must already have been added during the click.
    auto bubbles = g.Bubbles();
    ASSERT_EQ(bubbles.size(), 2u);
    EXPECT_EQ(bubbles[0], "You: hello");
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // bubble begins with the title.
    EXPECT_EQ(bubbles[1].rfind("Oru: ", 0), 0u);
    // The title with its colon and space is 5 characters, so anything longer has an answer in it.
    EXPECT_GT(bubbles[1].size(), 5u);  // Oru has something to say to a greeting
    EXPECT_EQ(g.Input().text(), "");
    // The output text holds the answer without the title.
    EXPECT_EQ("Oru: " + GameObject::Find("robotOutput")->GetComponent<Text>()->text(), bubbles[1]);
    g.Say("");
    // An empty line adds neither a bubble for the player nor an answer.
    EXPECT_EQ(g.Bubbles().size(), 2u);
    EXPECT_FALSE(g.Play().checkConnect->activeSelf());
}

TEST(ChatRoad, TranslationOnGoesThroughTheFakeServiceBothWays) {
    Game g(SystemLanguage::Vietnamese);
    g.translate.SetTranslator([](const fakes::TranslateCall& call, const std::string& q) {
        // Every line reaches Oru as "hello", whatever was typed. The "[vi] " mark shows that the
        // answer went through the service on its way back.
        return call.target == "EN" ? std::string("hello") : "[vi] " + q;
    });
    g.AnswerQuestionsAndWaitForPlay();
    ASSERT_TRUE(GameManager::instance->translateAble);
    g.Say("xin chào");
    // Only the player's own line is there yet; the answer waits for two translations, one in each
    // direction.
    EXPECT_EQ(g.Bubbles(), (std::vector<std::string>{"You: xin chào"}));
    EXPECT_EQ(g.Input().text(), "");  // the line has left
    EXPECT_FALSE(g.Play().checkConnect->activeSelf());
    ASSERT_TRUE(testing::StepUntil(g.w, [&] { return g.Bubbles().size() >= 2; }));
    auto bubbles = g.Bubbles();
    EXPECT_EQ(bubbles.back().rfind("Oru: [vi] ", 0), 0u) << bubbles.back();
    auto calls = g.translate.Calls();
    // The first call takes the line out of Vietnamese, the second takes the answer back into it.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].source, "VI");
    EXPECT_EQ(calls[1].target, "VI");
}

TEST(ChatRoad, AFailedProbeShowsTheBannerAndKeepsTheLineAndAFailedTranslationSaysNothing) {
    Game g(SystemLanguage::French);
    g.AnswerQuestionsAndWaitForPlay();
    g.SetOnline(false);
    g.Say("bonjour");
    EXPECT_TRUE(g.Play().checkConnect->activeSelf());
    EXPECT_EQ(g.Input().text(), "bonjour");
    // The failed probe left the text in the input, so a second click sends the same line again and
    // makes a second, identical bubble.
    g.ButtonNamed("SendButton").Click();
    EXPECT_EQ(g.Bubbles(), (std::vector<std::string>{"You: bonjour", "You: bonjour"}));

    g.SetOnline(true);
    // Queued before the line is sent, so that the request it causes gets this refusal.
    g.translate.QueueReply(fakes::FakeTranslationServer::UserRateLimitExceeded());
    g.Say("bonjour");
    EXPECT_FALSE(g.Play().checkConnect->activeSelf());
    ASSERT_TRUE(testing::StepUntil(g.w, [&] { return g.translate.Requests().size() == 1; }));
    // Gives the refusal ten frames in which a wrong bubble or error line could still appear.
    g.w.Step(10);
    // Two lines from the offline attempts and one from this attempt, none of them from Oru.
    EXPECT_EQ(g.Bubbles().size(), 3u);  // no answer, no message
    EXPECT_TRUE(g.w.log().Texts(LogLevel::Error).empty());
}

TEST(ChatRoad, AVietnameseDeviceIsGreetedAfterTwoSeconds) {
    Game g(SystemLanguage::Vietnamese);
    std::vector<std::string> spoken;
    g.AnswerQuestionsAndWaitForPlay();
    static const char key = 0;
    EventDispatcherExtension::RegisterListener(
        &g.Play(), EventID::OnPostTextToSpeed,
        BusListener::Bound(&g.Play(), &key,
                           [&](Component*, const BusParam& p) { spoken.emplace_back(p.AsString()); }));
    g.w.Advance(1.5);
    EXPECT_TRUE(g.Bubbles().empty());
    EXPECT_TRUE(spoken.empty());
    // 1.5 + 0.6 = 2.1 seconds, just past the moment of the greeting.
    g.w.Advance(0.6);
    auto bubbles = g.Bubbles();
    ASSERT_EQ(bubbles.size(), 1u);
    // Cuts off the 5 characters of "Oru: ".
    const std::string greeting = bubbles[0].substr(5);
    const auto& hellos = GameManager::instance->helloTexts;
    // Any line of the list will do, so the test asks for membership and not for one fixed text.
    EXPECT_NE(std::find(hellos.begin(), hellos.end(), greeting), hellos.end());
    EXPECT_EQ(spoken, std::vector<std::string>{greeting});  // the greeting is spoken, without the title
}

TEST(ChatRoad, WhatOruLearnsSurvivesARestartOfTheGame) {
    Game g;
    g.AnswerQuestionsAndWaitForPlay();
    g.Say("my name is Linh");
    EXPECT_TRUE(g.w.log().ContainsPart("Brain not loaded"));
    g.Restart();  // orderly: the chat controller saves the brain as it is disabled
    EXPECT_TRUE(g.w.log().ContainsPart("Brain saved <?xml"));
    for (int i = 0; i < 120 && !g.InPlayScene(); ++i) g.w.Step();
    ASSERT_TRUE(g.InPlayScene());
    g.w.Step(2);
    EXPECT_TRUE(g.w.log().Contains("Brain loaded"));
    g.Say("what is my name");
    auto bubbles = g.Bubbles();
    // The bubbles themselves are not kept over a restart: these two are the new question and its
    // answer.
    ASSERT_EQ(bubbles.size(), 2u);
    EXPECT_NE(bubbles[1].find("Linh"), std::string::npos) << bubbles[1];
}

TEST(ChatRoad, WhatOruLearnsSurvivesAKillOfTheGame) {
    // This directory is all that passes from the killed child to the game started below, so both
    // are given the same path.
    testing::TempDir data;
    ASSERT_TRUE(testing::RunInChildThenKill([&] {
        Game g(SystemLanguage::English, true, {}, data.path());
        g.AnswerQuestionsAndWaitForPlay();
        g.Say("my name is Linh");
        g.w.Advance(3.0);            // the game runs on a little
        testing::KillThisProcess();  // no orderly shut-down: the world is never destroyed
    }));
    Game g(SystemLanguage::English, true, {}, data.path());
    for (int i = 0; i < 120 && !g.InPlayScene(); ++i) g.w.Step();  // a returning player
    ASSERT_TRUE(g.InPlayScene());
    g.w.Step(2);
    EXPECT_TRUE(g.w.log().Contains("Brain loaded"));
    EXPECT_FALSE(g.w.log().ContainsPart("Brain saved"));  // stored as it changed, without a line for it
    g.Say("what is my name");
    auto bubbles = g.Bubbles();
    // Checked first, because back() on an empty vector is undefined.
    ASSERT_FALSE(bubbles.empty());
    EXPECT_NE(bubbles.back().find("Linh"), std::string::npos) << bubbles.back();
}

TEST(ChatRoad, WithNoGreetingLineAtAllThereIsNoBubbleAndNothingToSpeak) {
    Game g(SystemLanguage::Vietnamese);
    g.w.engine().Prefs().SetInt(std::string(MyConstant::keyTuoi), 1);  // no greeting import either
    // Start-up has to see the key, so the game is started again after it is written.
    g.Restart();
    g.AnswerQuestionsAndWaitForPlay();
    // Cleared before the two seconds are up, so the greeting's timer finds an empty list.
    GameManager::instance->helloTexts.clear();
    int spoken = 0;
    static const char key = 0;
    EventDispatcherExtension::RegisterListener(
        &g.Play(), EventID::OnPostTextToSpeed,
        BusListener::Bound(&g.Play(), &key, [&](Component*, const BusParam&) { ++spoken; }));
    g.w.Advance(2.5);
    EXPECT_TRUE(g.Bubbles().empty());
    EXPECT_EQ(spoken, 0);
    EXPECT_TRUE(g.w.log().Texts(LogLevel::Error).empty());
}

TEST(ChatRoad, ABubbleTemplateWithoutItsPartsEndsTheCallbackWithAnErrorLineNotACrash) {
    Game g(SystemLanguage::Vietnamese);
    g.AnswerQuestionsAndWaitForPlay();
    GameObject& bubble = *g.Play().prefabText;
    g.w.engine().RequestDestroy(*bubble.GetComponent<TextChat>());
    // The component is only asked to go; it is gone after this step, as the assertion below makes
    // sure.
    g.w.Step();
    ASSERT_FALSE(bubble.GetComponent<TextChat>());
    // Counted once the template has lost its part, so that an equal count later means no
    // incomplete copy stayed in the scene.
    const std::size_t roots = g.w.engine().ActiveScene()->roots().size();
    g.w.Advance(2.5);  // the greeting's timer reaches through the template
    EXPECT_EQ(g.w.log().Texts(LogLevel::Error),
              (std::vector<std::string>{"Exception in MenuGamePlay.AddTextChatbotBegin: \"" + bubble.name() +
                                        "\" has no TextChat component"}));
    EXPECT_EQ(g.w.engine().ActiveScene()->roots().size(), roots);  // the half-made copy went away
    g.Say("xin chào");  // a bus listener fails the same way: the bus drops it, the game goes on
    g.w.Step(5);
    EXPECT_TRUE(g.Bubbles().empty());
}

TEST(PlayScreen, AShopOpensWithAnInterstitialAndItsWardrobeEventClosesOnlyIt) {
    Game g;
    g.AnswerQuestionsAndWaitForPlay();
    g.w.Advance(1.5);  // the interstitial has loaded
    g.ButtonNamed("btHairShop").Click();
    // Click calls the button directly and not through a hit test at a position, so the second shop
    // opens although the first is already up.
    g.ButtonNamed("btEyeShop").Click();
    EXPECT_TRUE(g.Play().panelHairShop->activeSelf());
    EXPECT_TRUE(g.Play().panelEyeShop->activeSelf());
    g.w.Step(2);
    auto* house = adsdk::AdHouse::Existing();
    ASSERT_NE(house, nullptr);
    EXPECT_TRUE(house->IsShowing());
    // The pointer is used on the next line, so the test must stop here if there is no close
    // button.
    ASSERT_NE(house->CloseButton(), nullptr);
    house->CloseButton()->Click();
    g.w.Step(2);
    EXPECT_FALSE(house->IsShowing());
    // Wearing an item closes the panel of that item's category; the eye shop does not react to the
    // hair event.
    EventDispatcherExtension::PostEvent(&g.Play(), EventID::OnUseHair, 2);
    EXPECT_FALSE(g.Play().panelHairShop->activeSelf());
    EXPECT_TRUE(g.Play().panelEyeShop->activeSelf());
}

}  // namespace
}  // namespace oru::game
