// The speech front against the fake Text-to-Speech service: the voice picked by the speech language
// and the user's gender, every text spoken through the audio source, and its failures.
#include "game/translation/gc_text_to_speech_tutorial_example.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "game/core/event_dispatcher.h"
#include "game/core/my_constant.h"
#include "game/translation/language_translator_demo.h"
#include "platform/engine/log.h"
#include "tests/fakes/fake_text_to_speech_server.h"
#include "tests/support/net_world.h"
#include "tests/support/wav_bytes.h"

namespace oru::game {
namespace {

using cloud::SsmlVoiceGender;
using fakes::FakeReply;
using fakes::FakeTextToSpeechServer;
using fakes::FakeVoice;
using testing::StepUntil;

// vi-VN voices whose first Wavenet voice is male and whose first female voice is a Standard one.
std::vector<FakeVoice> MixedVoices() {
    // The order matters: tests expect entry 0 as the first FEMALE voice and entry 1 as both the
    // first Wavenet and the first MALE one. Moving an entry changes which voice wins in several
    // tests.
    return {{{"vi-VN"}, "vi-VN-Standard-A", "FEMALE", 24000},
            {{"vi-VN"}, "vi-VN-Wavenet-B", "MALE", 24000},
            {{"vi-VN"}, "vi-VN-Wavenet-A", "FEMALE", 24000},
            {{"vi-VN"}, "vi-VN-Standard-B", "MALE", 24000}};
}

// A WAV of `seconds` of a quiet tone at 24 kHz: replies whose clips tell themselves apart by length.
FakeReply Audio(double seconds, std::chrono::milliseconds delay = {}) {
    // The cast cuts the product to whole samples: 0.25 s gives 6000, 0.5 s gives 12000, so the
    // clip lengths can be checked to within a millisecond.
    std::vector<std::int16_t> samples(static_cast<std::size_t>(24000 * seconds));
    // A peak of 3000 stays well inside the 16-bit range, and 0.1 radian per sample is a tone of
    // roughly 380 Hz at this rate.
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(3000 * std::sin(static_cast<double>(i) * 0.1));
    FakeReply reply = FakeTextToSpeechServer::AudioReply(testing::MakeWav(samples, 1, 24000));
    reply.delay = delay;
    return reply;
}

// Brings up the fake service, a networked world and a scene with the wired speech front, then runs
// one frame. Tests go on from there by moving time with RunTo or Advance and by posting texts with
// Say.
struct SpeechWorld {
    explicit SpeechWorld(std::optional<int> gender, std::vector<FakeVoice> voices = MixedVoices(),
                         LanguageCode language = LanguageCode::vi_VN, std::string key = "test-key") {
        fake.SetVoices(std::move(voices));
        // A constructor cannot use the ASSERT macros, since they return from the function, so a
        // failed start is reported here and the set-up goes on.
        EXPECT_TRUE(fake.Start());
        // Key and address are in place before the restart and before the speech component exists.
        // The address is read after Start, once the server is up.
        w.settings.Set("speech.key", key);
        w.settings.Set("speech.url", fake.BaseUrl());
        w.Restart();
        testing::ConnectNet(w);
        // Without a value the preference stays unwritten, which is a different case from a stored
        // 0, even though the gender test expects the same voice for both.
        if (gender) w.engine().Prefs().SetInt(MyConstant::keyGioiTinh, *gender);
        Scene& s = w.LiveScene();
        // The translation front only lends its speech language here: it stays asleep.
        GameObject& holder = s.CreateObject("LanguageTranslatorDemo");
        holder.SetActive(false);
        demo = &holder.AddComponent<LanguageTranslatorDemo>();
        demo->languageCode = language;

        GameObject& o = s.CreateObject("TextToSpeech");
        // The second parameter is a typed null pointer that is never read: it only lets the
        // compiler deduce T, so a call needs no explicit template argument. Each widget becomes a
        // child object carrying the name passed in.
        const auto widget = [&o]<class T>(const char* name, T*) -> T& {
            return o.CreateChild(name).AddComponent<T>();
        };
        speech = &o.AddComponent<GC_TextToSpeech_TutorialExample>();
        source = &o.AddComponent<media::AudioSource>();
        speech->synthesizeButton = Ref<Button>(widget("synthesizeButton", static_cast<Button*>(nullptr)));
        speech->getVoicesButton = Ref<Button>(widget("getVoicesButton", static_cast<Button*>(nullptr)));
        content = &widget("contentInputFioeld", static_cast<InputField*>(nullptr));
        pitch = &widget("pitchInputField", static_cast<InputField*>(nullptr));
        rate = &widget("speakingRateInputField", static_cast<InputField*>(nullptr));
        ssml = &widget("ssmlToggle", static_cast<Toggle*>(nullptr));
        languages = &widget("languageCodesDropdown", static_cast<Dropdown*>(nullptr));
        types = &widget("voiceTypesDropdown", static_cast<Dropdown*>(nullptr));
        voicesList = &widget("voicesDropdown", static_cast<Dropdown*>(nullptr));
        // Both fields need text that parses as a number before anything is spoken. A pitch that
        // does not parse costs the front its bus listener, as a later test shows.
        pitch->SetText("0");
        rate->SetText("1");
        // All references are set before the first frame at the end of this constructor, so the
        // component's first update finds its widgets, its source and its language holder.
        speech->contentInputFioeld = Ref<InputField>(content);
        speech->pitchInputField = Ref<InputField>(pitch);
        speech->speakingRateInputField = Ref<InputField>(rate);
        speech->ssmlToggle = Ref<Toggle>(ssml);
        speech->languageCodesDropdown = Ref<Dropdown>(languages);
        speech->voiceTypesDropdown = Ref<Dropdown>(types);
        speech->voicesDropdown = Ref<Dropdown>(voicesList);
        speech->audioSource = Ref<media::AudioSource>(source);
        speech->languageTranslatorDemo = Ref<LanguageTranslatorDemo>(demo);
        // The sender of the posted texts sits on an object of its own, so a test can destroy the
        // speech object without losing it.
        poster = &s.CreateObject("Poster").AddComponent<Behaviour>();
        w.Step();
    }

    // Steps to about `t` seconds after start on a quick network: whenever a request is out, frames
    // wait on its socket until the answer is in.
    void RunTo(double t) {
        // Nothing pending on the shared client means that the answers are in and handled, so a
        // test may read the fake's calls and the current voice afterwards.
        const auto answered = [] { return net::HttpClient::Shared().Pending() == 0; };
        // If the time is already past `t`, the loop is skipped and just the wait below remains.
        // Tests use that to drain an open request, as in RunTo(Time()).
        while (w.engine().Time() < t) {
            if (!answered()) {
                EXPECT_TRUE(StepUntil(w, answered));
            }
            w.Step();
        }
        // A request sent in the loop's last frame would still be open here. Without this wait the
        // checks that follow would race with its answer.
        EXPECT_TRUE(StepUntil(w, answered));
    }
    // The text goes over the event bus and not straight to the component, so it is heard only
    // while the front has its listener registered.
    void Say(const std::string& text) {
        EventDispatcherExtension::PostEvent(poster, EventID::OnPostTextToSpeed, text);
    }
    // The placeholder lets a comparison fail with readable text when no voice is chosen, where
    // dereferencing would crash the test.
    std::string Current() const { return speech->CurrentVoice() ? speech->CurrentVoice()->name : "(none)"; }
    std::size_t BusListeners() const {
        return EventDispatcher::Existing()->ListenerCount(EventID::OnPostTextToSpeed);
    }

    // Members are destroyed in reverse order, so the world goes down before the server that its
    // requests are talking to.
    FakeTextToSpeechServer fake;
    testing::TestWorld w;
    LanguageTranslatorDemo* demo = nullptr;
    GC_TextToSpeech_TutorialExample* speech = nullptr;
    media::AudioSource* source = nullptr;
    InputField *content = nullptr, *pitch = nullptr, *rate = nullptr;
    Toggle* ssml = nullptr;
    Dropdown *languages = nullptr, *types = nullptr, *voicesList = nullptr;
    Behaviour* poster = nullptr;
};

TEST(SpeechFront, StartsWithItsListsFilledAndAsksForTheVoicesAfterOneSecond) {
    SpeechWorld s(0);
    // The list follows the numbering of LanguageCode: the panel test selects a language by casting
    // the enum value to an index. A change in the order or the count therefore shifts what a
    // selection means.
    ASSERT_EQ(s.languages->options.size(), 36u);
    EXPECT_EQ(s.languages->options[0], "en_AU");
    EXPECT_EQ(s.languages->options[35], "uk_UA");
    EXPECT_EQ(s.types->options, (std::vector<std::string>{"WAVENET", "STANDARD"}));
    EXPECT_EQ(s.types->value(), 0);
    EXPECT_EQ(s.BusListeners(), 1u);
    // At 0.9 s the request must not have gone out yet. The next run goes to 1.2 s, just past the
    // one-second mark, and waits for the answer.
    s.w.Advance(0.9);
    EXPECT_TRUE(s.fake.VoicesCalls().empty());
    s.RunTo(1.2);
    // The request writes the language with a hyphen, while the dropdown entries above use an
    // underscore.
    EXPECT_EQ(s.fake.VoicesCalls(), std::vector<std::string>{"vi-VN"});
    // The first Wavenet voice, whatever its gender; the panel lists the Wavenet voices.
    EXPECT_EQ(s.Current(), "vi-VN-Wavenet-B");
    EXPECT_EQ(s.voicesList->options, (std::vector<std::string>{"vi-VN-Wavenet-B", "vi-VN-Wavenet-A"}));
    s.RunTo(5);
    EXPECT_EQ(s.fake.VoicesCalls().size(), 1u);  // made once
}

// A stored 0 is a male user, who gets the first FEMALE voice, and 1 is a female user, who gets the
// first MALE one. The log line names the user's gender, not the voice's.
TEST(SpeechFront, GenderChoicePicksTheFirstVoiceOfTheOtherGender) {
    // With no FEMALE voice in the list, a male user keeps the voice chosen when the list arrived.
    const std::vector<FakeVoice> males = {{{"vi-VN"}, "vi-VN-Wavenet-B", "MALE", 24000},
                                          {{"vi-VN"}, "vi-VN-Wavenet-D", "MALE", 24000}};
    const struct {
        const char* name;
        std::optional<int> gender;
        std::vector<FakeVoice> voices;
        const char* voice;
        const char* line;  // "" when none
    } cases[] = {
        // The female voice is a Standard one, though the panel lists Wavenet voices only.
        {"male user", 0, MixedVoices(), "vi-VN-Standard-A", "fin male : vi-VN-Standard-A"},
        {"female user", 1, MixedVoices(), "vi-VN-Wavenet-B", "fin female : vi-VN-Wavenet-B"},
        {"no answer yet", std::nullopt, MixedVoices(), "vi-VN-Standard-A", "fin male : vi-VN-Standard-A"},
        {"another value", 7, MixedVoices(), "vi-VN-Wavenet-B", ""},
        {"no voice of the wanted gender", 0, males, "vi-VN-Wavenet-B", ""},
    };
    for (const auto& c : cases) {
        // Every case gets a fresh world, because the voice request and the gender choice are timed
        // from the start of the scene.
        SpeechWorld s(c.gender, c.voices);
        // The gender choice runs at 2 s, so 2.5 s is safely after it and after the voice list.
        s.RunTo(2.5);
        EXPECT_EQ(s.Current(), c.voice) << c.name;
        const auto lines = s.w.log().Texts(LogLevel::Info);
        // rfind with position 0 matches only at the start of the line, so this asks whether a
        // gender choice of either kind was logged.
        const bool any = std::any_of(lines.begin(), lines.end(),
                                     [](const std::string& l) { return l.rfind("fin ", 0) == 0; });
        // The voice alone cannot separate all cases: the values 1 and 7 both end on
        // vi-VN-Wavenet-B. Only the presence or absence of the line shows whether a choice was
        // made.
        if (*c.line) {
            EXPECT_TRUE(s.w.log().Contains(c.line)) << c.name;
        } else {
            EXPECT_FALSE(any) << c.name;
        }
    }
}

TEST(SpeechFront, AListArrivingAfterTheGenderChoiceKeepsTheFirstVoiceOfTheType) {
    SpeechWorld s(0);
    // The lambda is called on the spot, so the delayed reply can be built inside the argument. It
    // is queued before the first second has passed, so the front's voice request takes it.
    s.fake.QueueVoicesReply([] {
        FakeReply r =
            FakeReply::Json(200, R"({"voices":[{"languageCodes":["vi-VN"],"name":"vi-VN-Wavenet-B",)"
                                 R"("ssmlGender":"MALE","naturalSampleRateHertz":24000},)"
                                 R"({"languageCodes":["vi-VN"],"name":"vi-VN-Wavenet-A",)"
                                 R"("ssmlGender":"FEMALE","naturalSampleRateHertz":24000}]})");
        r.delay = std::chrono::milliseconds(600);
        return r;
    }());
    // Advance moves the game time without waiting for the socket, unlike RunTo. That is what lets
    // the choice at 2 s come before the delayed list.
    s.w.Advance(2.5);  // the gender choice runs at 2 s, long before the reply
    EXPECT_FALSE(s.speech->Voices());
    // The time is already reached, so this just waits for the outstanding list.
    s.RunTo(2.5);
    EXPECT_EQ(s.Current(), "vi-VN-Wavenet-B");  // a male voice for a male user: no second choice
    EXPECT_FALSE(s.w.log().ContainsPart("fin male"));
}

TEST(SpeechFront, ALanguageWithoutVoicesSpeaksNothing) {
    SpeechWorld s(0, MixedVoices(), LanguageCode::is_IS);
    s.RunTo(2.5);
    // An empty list is not the same as no list: here the service has answered and has no is-IS
    // voice, while in the test above Voices() is still unset.
    EXPECT_TRUE(s.speech->Voices() && s.speech->Voices()->empty());
    s.Say("Halló");
    s.RunTo(3);
    EXPECT_TRUE(s.fake.SynthesizeCalls().empty());
    EXPECT_EQ(s.source->playCount(), 0u);
}

TEST(SpeechFront, SpeaksWithTheVoicesOwnLanguageCodeAndThePanelsSettings) {
    // The voice is listed for en-AU but speaks en-GB first: the synthesis says en-GB.
    SpeechWorld s(1, {{{"en-GB", "en-AU"}, "en-GB-Wavenet-B", "MALE", 24000}}, LanguageCode::en_AU);
    // User value 1 asks for a MALE voice and the only voice is one, so the type choice and the
    // gender choice agree on it.
    s.RunTo(2.5);
    ASSERT_EQ(s.Current(), "en-GB-Wavenet-B");
    // The fields change long after the start, so the values checked below prove that they are read
    // when a text is spoken. The spaces around the rate must be tolerated.
    s.pitch->SetText("-2.5");
    s.rate->SetText(" 1.25 ");
    s.Say("Hello, nice to see you again");
    s.RunTo(3);
    // This has to be an ASSERT, because the next line indexes the list.
    ASSERT_EQ(s.fake.SynthesizeCalls().size(), 1u);
    const auto call = s.fake.SynthesizeCalls()[0];
    EXPECT_EQ(call.languageCode, "en-GB");
    EXPECT_EQ(call.name, "en-GB-Wavenet-B");
    EXPECT_EQ(call.ssmlGender, "MALE");
    EXPECT_EQ(call.text, "Hello, nice to see you again");
    EXPECT_FALSE(call.ssml);
    EXPECT_DOUBLE_EQ(call.pitch, -2.5);
    EXPECT_DOUBLE_EQ(call.speakingRate, 1.25);
    EXPECT_EQ(call.sampleRateHertz, 24000);
    EXPECT_EQ(call.audioEncoding, "LINEAR16");
    EXPECT_EQ(call.volumeGainDb, 0);
    // The real speech of the fake, played from the start on the source.
    ASSERT_EQ(s.source->playCount(), 1u);
    // The clip assigned to the source and the one actually played must be the same, or the sound
    // heard would not be the one the source reports.
    EXPECT_EQ(s.source->lastPlayed(), s.source->clip);
    EXPECT_EQ(s.source->clip->frequency(), 24000);
    EXPECT_GT(s.source->clip->length(), 0.5);

    // The toggle is read for each text: the first call above went out as plain text, the next one
    // as SSML.
    s.ssml->SetIsOn(true);
    s.Say("<speak>Hi</speak>");
    s.RunTo(3.5);
    ASSERT_EQ(s.fake.SynthesizeCalls().size(), 2u);
    EXPECT_TRUE(s.fake.SynthesizeCalls()[1].ssml);
}

TEST(SpeechFront, TheSecondOfTwoQuickAnswersReplacesTheFirst) {
    SpeechWorld s(0);
    s.RunTo(2.5);
    // Replies are handed out in the order they are queued. The 300 ms on the second keep the two
    // answers apart, and the lengths 0.5 s and 0.25 s tell which one is playing.
    s.fake.QueueSynthesizeReply(Audio(0.5));
    s.fake.QueueSynthesizeReply(Audio(0.25, std::chrono::milliseconds(300)));
    s.Say("first answer");
    s.Say("second answer");
    // The exact count needs the two playbacks to fall in different frames; if both began in one
    // frame, 1 would be skipped and the wait would run out.
    ASSERT_TRUE(StepUntil(s.w, [&] { return s.source->playCount() == 1; }));
    const auto first = s.source->clip;
    EXPECT_NEAR(first->length(), 0.5, 1e-3);
    ASSERT_TRUE(StepUntil(s.w, [&] { return s.source->playCount() == 2; }));
    EXPECT_NEAR(s.source->clip->length(), 0.25, 1e-3);
    EXPECT_NE(s.source->clip, first);
    // The replaced clip must not sound on beside the new one. The short clip may already have
    // ended at this point, so the expected count follows isPlaying.
    EXPECT_EQ(media::AudioOutput::Shared().PlayingCount(), s.source->isPlaying() ? 1u : 0u);
}

TEST(SpeechFront, EmptyOrMissingTextsAndTextsBeforeAVoiceAreDropped) {
    SpeechWorld s(0);
    // The world has run a single frame, so the voice request due at one second has not been made.
    s.Say("too early");  // no voice yet: dropped, not queued
    s.RunTo(2.5);
    s.Say("");
    // A post without any parameter reaches the listener as a missing text and must be dropped just
    // like the empty one.
    EventDispatcherExtension::PostEvent(s.poster, EventID::OnPostTextToSpeed);
    s.RunTo(3);
    EXPECT_TRUE(s.fake.SynthesizeCalls().empty());
    EXPECT_EQ(s.BusListeners(), 1u);  // still listening
}

TEST(SpeechFront, AFailedSynthesisIsLoggedAndLeavesThePlayingClipAlone) {
    SpeechWorld s(0);
    s.RunTo(2.5);
    // Three seconds are long enough for the clip to be still playing when the error for the next
    // text arrives.
    s.fake.QueueSynthesizeReply(Audio(3));
    s.Say("a long answer");
    ASSERT_TRUE(StepUntil(s.w, [&] { return s.source->playCount() == 1; }));
    s.fake.QueueSynthesizeReply(
        FakeTextToSpeechServer::ErrorReply(500, "Internal error encountered.", "INTERNAL"));
    s.Say("the next answer");
    // Asks for the current time, so it does nothing but wait for the failed answer.
    s.RunTo(s.w.engine().Time());
    EXPECT_TRUE(s.w.log().Contains("speech service error (HTTP 500, INTERNAL): Internal error encountered."));
    EXPECT_EQ(s.source->playCount(), 1u);
    EXPECT_TRUE(s.source->isPlaying());
}

TEST(SpeechFront, APitchThatIsNoNumberDropsTheListener) {
    SpeechWorld s(0);
    s.RunTo(2.5);
    s.pitch->SetText("two");
    s.Say("not spoken");
    // The listener is gone as soon as the post returns, with no frame in between: the number is
    // parsed inside the listener call.
    EXPECT_EQ(s.BusListeners(), 0u);
    // A valid pitch does not bring the listener back. The second text shows that the listener
    // itself was dropped, not just the one text.
    s.pitch->SetText("0");
    s.Say("not heard any more");
    s.RunTo(3);
    EXPECT_TRUE(s.fake.SynthesizeCalls().empty());
}

TEST(SpeechFront, AFailedVoiceListIsLoggedAndNothingIsSpoken) {
    SpeechWorld s(0, MixedVoices(), LanguageCode::vi_VN, "wrong-key");
    s.RunTo(2.5);
    EXPECT_TRUE(
        s.w.log().Contains("speech service error (HTTP 400, INVALID_ARGUMENT): API key not valid. Please "
                           "pass a valid API key."));
    EXPECT_FALSE(s.speech->CurrentVoice());
    // The service's message may be logged, but the key sent with the request must stay out of the
    // log.
    EXPECT_FALSE(s.w.log().ContainsPart("wrong-key"));
}

TEST(SpeechFront, WithoutAKeyItStaysSilentAndSaysWhyOnce) {
    SpeechWorld s(0, MixedVoices(), LanguageCode::vi_VN, "");
    s.RunTo(2.5);
    s.Say("nobody hears this");
    s.RunTo(3);
    // An empty key stops the front before the network: not even the voice list is requested.
    EXPECT_EQ(s.fake.Http().RequestCount(), 0u);
    // Each comparison adds 0 or 1. The run passes the time of the voice request and one posted
    // text, yet the reason may appear only once.
    std::size_t lines = 0;
    for (const auto& l : s.w.log().Texts(LogLevel::Info)) lines += l.find("no API key") != std::string::npos;
    EXPECT_EQ(lines, 1u);
}

TEST(SpeechFront, ThePanelPicksLanguageTypeAndVoiceAndSpeaksItsField) {
    SpeechWorld s(0, FakeTextToSpeechServer::DefaultVoices());
    s.RunTo(2.5);
    // Selecting a language does not load its voices by itself in this flow; the click on the next
    // line sends the request.
    s.languages->SetValue(static_cast<int>(LanguageCode::en_US));
    s.speech->getVoicesButton->Click();
    s.RunTo(3);
    EXPECT_EQ(s.fake.VoicesCalls().back(), "en-US");
    EXPECT_EQ(s.Current(), "en-US-Wavenet-A");  // the first Wavenet voice again, no gender choice
    // The new type takes effect at once, with no frame and no request in between, so the voice
    // comes from the list already held.
    s.types->SetValue(static_cast<int>(VoiceType::STANDARD));
    EXPECT_EQ(s.Current(), "en-US-Standard-B");
    // The index counts within the filtered list, so 1 is the second STANDARD voice and not the
    // second voice the service returned.
    s.voicesList->SetValue(1);
    EXPECT_EQ(s.Current(), "en-US-Standard-C");
    s.content->SetText("Testing the voice");
    // The button speaks the content field directly, without a post on the bus.
    s.speech->synthesizeButton->Click();
    EXPECT_TRUE(s.w.log().Contains("content: Testing the voice"));
    s.RunTo(3.5);
    ASSERT_EQ(s.fake.SynthesizeCalls().size(), 1u);
    EXPECT_EQ(s.fake.SynthesizeCalls()[0].name, "en-US-Standard-C");
}

TEST(SpeechFront, AReplyAfterTheComponentIsGoneReachesNobody) {
    SpeechWorld s(0);
    s.RunTo(2.5);
    // The delay keeps the answer outstanding while the object is destroyed; an immediate reply
    // might be handled before that.
    s.fake.QueueSynthesizeReply(Audio(0.2, std::chrono::milliseconds(200)));
    s.Say("said as the scene closes");
    s.speech->gameObject().Destroy();
    s.w.Step();  // destroyed at the end of the frame; the shared client keeps no handler of it
    ASSERT_TRUE(StepUntil(s.w, [] { return net::HttpClient::Shared().Pending() == 0; }));
    s.w.Step(3);
    EXPECT_EQ(s.fake.SynthesizeCalls().size(), 1u);
    // The operands after << are evaluated only when the check fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(s.w.log().Texts(LogLevel::Error).empty()) << s.w.log().Texts(LogLevel::Error).front();
}

TEST(SpeechFront, ParsesDecimalsTheInvariantWay) {
    const NumberFormat invariant;
    // Accepted texts carry a value, refused ones none. Refused are a decimal comma, hexadecimal,
    // nan and inf, which common C and C++ parsers may accept, as well as anything left over after
    // the number.
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {{"0", 0},
                 {"1", 1},
                 {"-2.5", -2.5},
                 {" 1.25 ", 1.25},
                 {"+3", 3},
                 {"1e1", 10},
                 {".5", 0.5},
                 {"", std::nullopt},
                 {"1,5", std::nullopt},
                 {"abc", std::nullopt},
                 {"1.2.3", std::nullopt},
                 {"nan", std::nullopt},
                 {"inf", std::nullopt},
                 {"0x10", std::nullopt},
                 {"1 2", std::nullopt}};
    for (const auto& c : cases) {
        if (c.value) {
            EXPECT_DOUBLE_EQ(ParseDecimal(c.text, invariant), *c.value) << c.text;
        } else {
            // The cast discards the result on purpose, as only the exception matters here.
            EXPECT_THROW((void)ParseDecimal(c.text, invariant), std::invalid_argument) << c.text;
        }
    }
}

}  // namespace
}  // namespace oru::game
