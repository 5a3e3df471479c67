// The second translation front in the game's own play scene: the two writers of the translation
// switch, the banner after a failed question, and a token and working senders with the fakes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/app/game_manager.h"
#include "game/translation/language_translator_demo.h"
#include "tests/fakes/fake_language_translator.h"
#include "tests/fakes/fake_token_service.h"
#include "tests/game/play_game.h"

namespace oru::game {
namespace {

LanguageTranslatorDemo& Demo() {
    return *GameObject::Find("LanguageTranslatorDemo")->GetComponent<LanguageTranslatorDemo>();
}

TEST(TranslatorInPlay, AGreekDeviceTranslatesTheChatOnlyOnceThePlaySceneRuns) {
    Game g(SystemLanguage::Greek);
    g.w.Step();
    EXPECT_FALSE(GameManager::instance->translateAble);  // the chat front's rule: Greek is not in its table
    g.AnswerQuestionsAndWaitForPlay();
    EXPECT_TRUE(GameManager::instance->translateAble);  // this front wrote later
    EXPECT_EQ(Demo().languageCode, LanguageCode::el_GR);
    g.Say("Γεια σου");
    ASSERT_TRUE(testing::StepUntil(g.w, [&] { return g.Bubbles().size() >= 2; }));
    const auto calls = g.translate.Calls();
    ASSERT_EQ(calls.size(), 2u);
    // The chat front has no code for Greek: both sides of both requests are "EN".
    EXPECT_EQ(calls[0].q, std::vector<std::string>{"Γεια σου"});
    EXPECT_EQ(calls[0].source, "EN");
    EXPECT_EQ(calls[0].target, "EN");
    EXPECT_EQ(calls[1].source, "EN");
    EXPECT_EQ(calls[1].target, "EN");
}

TEST(TranslatorInPlay, AnEnglishDeviceKeepsTheChatUntranslated) {
    Game g(SystemLanguage::English);
    g.AnswerQuestionsAndWaitForPlay();
    EXPECT_FALSE(GameManager::instance->translateAble);
    EXPECT_EQ(Demo().translateModelUI, "en-vi");
    g.Say("hello");
    ASSERT_TRUE(testing::StepUntil(g.w, [&] { return g.Bubbles().size() >= 2; }));
    EXPECT_TRUE(g.translate.Calls().empty());
}

TEST(TranslatorInPlay, AFailedQuestionPostsAndThenSetsTheBannerFromItsOwnProbe) {
    // No key here: every question fails at once through OnFailTranslateAnser.
    fakes::FakeHttpServer down;
    down.Route("GET", "/generate_204", fakes::FakeReply::Status(503));
    ASSERT_TRUE(down.Start());
    Game g(SystemLanguage::Vietnamese);
    g.AnswerQuestionsAndWaitForPlay();
    MenuGamePlay& menu = g.Play();
    ASSERT_FALSE(menu.checkConnect->activeSelf());
    LanguageTranslatorDemo& demo = Demo();
    ASSERT_EQ(demo.Client(), nullptr);

    g.w.engine().MutableConfig().Set("probe.generate204_url", down.BaseUrl() + "/generate_204");
    demo.TranslateQuestion("xin chào");
    EXPECT_TRUE(menu.checkConnect->activeSelf());
    EXPECT_EQ(down.RequestCount(), 2u);  // the menu's listener, then this front's own probe

    // Without menuPlay only the post goes out: the menu's listener probes, this front does not.
    demo.menuPlay = {};
    demo.TranslateAnser("hello");
    EXPECT_EQ(down.RequestCount(), 3u);

    demo.menuPlay = Ref<MenuGamePlay>(menu);
    g.SetOnline(true);
    demo.TranslateAnser("hello");
    EXPECT_FALSE(menu.checkConnect->activeSelf());
}

TEST(TranslatorInPlay, WithKeyAndAddressesSetItGetsATokenAndItsSendersWork) {
    fakes::FakeTokenService iam("Dummy_Key_0123456789_abcdefghijklmnopqrstuv");
    fakes::FakeLanguageTranslator service;
    ASSERT_TRUE(iam.Start());
    ASSERT_TRUE(service.Start());
    service.AcceptTokens([&](const std::string& t) { return iam.IsValid(t); });
    Game g(SystemLanguage::Vietnamese, true, [&](Settings& s) {
        s.Set(LanguageTranslatorDemo::kKeySetting, "Dummy_Key_0123456789_abcdefghijklmnopqrstuv");
        s.Set(LanguageTranslatorDemo::kUrlSetting, service.ServiceUrl());
        s.Set(LanguageTranslatorDemo::kTokenUrlSetting, iam.TokenUrl());
    });
    g.AnswerQuestionsAndWaitForPlay();
    LanguageTranslatorDemo& demo = Demo();
    ASSERT_TRUE(testing::StepUntil(g.w, [&] { return demo.Client() != nullptr; }));
    demo.TranslateQuestion("xin chào");
    ASSERT_TRUE(testing::StepUntil(g.w, [&] { return demo.Client()->InFlight() == 0; }));
    EXPECT_EQ(GameObject::Find("responText")->GetComponent<Text>()->text(), "[vi-en] xin chào");
    ASSERT_EQ(service.Calls().size(), 1u);
    EXPECT_EQ(service.Calls()[0].modelId, "vi-en");
    EXPECT_EQ(iam.Issued().size(), 1u);
}

}  // namespace
}  // namespace oru::game
