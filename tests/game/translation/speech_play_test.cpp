// The speech front in the game's own play scene: the greeting and every answer spoken through the
// scene's audio source, with a voice of the other gender, and the voice panel hidden from players.
#include <gtest/gtest.h>

#include "game/app/game_manager.h"
#include "game/scenes/speech_panel.h"
#include "game/translation/gc_text_to_speech_tutorial_example.h"
#include "platform/media/audio_source.h"
#include "tests/fakes/fake_text_to_speech_server.h"
#include "tests/game/play_game.h"

namespace oru::game {
namespace {

struct SpeakingGame {
    explicit SpeakingGame(SystemLanguage language, bool panel = false)
        : started(speech.Start()), g(language, true, [&](Settings& s) {
              s.Set("speech.key", "test-key");
              s.Set("speech.url", speech.BaseUrl());
              if (panel) s.Set(kSpeechPanelSetting, "1");
          }) {}
    media::AudioSource& Source() {
        return *GameObject::Find("TextToSpeech")->GetComponent<media::AudioSource>();
    }
    GC_TextToSpeech_TutorialExample& Front() {
        return *GameObject::Find("TextToSpeech")->GetComponent<GC_TextToSpeech_TutorialExample>();
    }
    // Steps until the speech service has answered `count` syntheses and the source played them.
    bool SpokenTimes(std::uint64_t count) {
        return testing::StepUntil(g.w, [&] { return Source().playCount() >= count; });
    }

    fakes::FakeTextToSpeechServer speech;
    bool started;
    Game g;
};

TEST(SpeechInPlay, TheGreetingAndEveryAnswerAreSpokenWithAMaleVoiceForAFemaleUser) {
    SpeakingGame s(SystemLanguage::Vietnamese);
    ASSERT_TRUE(s.started);
    s.g.AnswerQuestionsAndWaitForPlay();  // answers "female"
    ASSERT_TRUE(s.SpokenTimes(1));        // the greeting, two seconds in
    const auto calls = s.speech.SynthesizeCalls();
    ASSERT_EQ(calls.size(), 1u);
    const auto& hello = GameManager::instance->helloTexts;
    EXPECT_NE(std::find(hello.begin(), hello.end(), calls[0].text), hello.end()) << calls[0].text;
    EXPECT_EQ(calls[0].languageCode, "vi-VN");

    ASSERT_TRUE(
        testing::StepUntil(s.g.w, [&] { return s.g.w.log().Contains("fin female : vi-VN-Wavenet-B"); }));
    s.g.Say("xin chào");
    ASSERT_TRUE(s.SpokenTimes(2));
    const auto after = s.speech.SynthesizeCalls();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[1].name, "vi-VN-Wavenet-B");
    EXPECT_EQ("Oru: " + after[1].text, s.g.Bubbles().back());  // what the bubble shows is what is said
    EXPECT_EQ(s.Source().lastPlayed()->frequency(), 24000);
    EXPECT_FALSE(GameObject::Find("TextToSpeechPanel"));  // hidden from the player
}

TEST(SpeechInPlay, TheVoicePanelOpensWithItsSettingAndSpeaksOutOfTheBox) {
    SpeakingGame s(SystemLanguage::English, /*panel=*/true);
    ASSERT_TRUE(s.started);
    s.g.AnswerQuestionsAndWaitForPlay();
    ASSERT_NE(GameObject::Find("TextToSpeechPanel"), nullptr);
    ASSERT_TRUE(testing::StepUntil(s.g.w, [&] { return s.g.w.log().ContainsPart("fin female : "); }));
    GameObject::Find("contentInputFioeld")->GetComponent<InputField>()->SetText("Hello from the panel");
    s.g.ButtonNamed("synthesizeButton").Click();
    ASSERT_TRUE(s.SpokenTimes(1));
    EXPECT_EQ(s.speech.SynthesizeCalls().back().text, "Hello from the panel");
    EXPECT_EQ(s.speech.SynthesizeCalls().back().languageCode, "en-US");
}

}  // namespace
}  // namespace oru::game
