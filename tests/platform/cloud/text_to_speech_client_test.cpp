// The Text-to-Speech v1 client against the fake service: what it sends, voices and real speech
// coming back as events in the poll, every failure path, and the key kept out of every text.
#include "platform/cloud/text_to_speech_client.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/fakes/fake_text_to_speech_server.h"
#include "tests/fakes/poll_until.h"

namespace oru::cloud {
namespace {

using fakes::FakeAction;
using fakes::FakeReply;
using fakes::FakeTextToSpeechServer;
using fakes::PollUntil;
using ::testing::HasSubstr;
using ::testing::Not;

// Runs a TextToSpeechClient over an HttpClient against a fake speech server and checks both ends:
// the requests the server recorded and the events the client raised. The fixture's handlers copy
// each event into one of four vectors, which the tests read after polling http, because replies
// are delivered during a poll. Replies queued on the fake answer the synthesize calls that follow,
// so a failure test queues first and calls afterwards. The key ends in '/' and '+' so that the
// recorded address shows whether it was percent-encoded.
constexpr const char* kKey = "SPEECH-KEY-42/+";

class TextToSpeechClientTest : public ::testing::Test {
  protected:
    // The fake starts first because its address goes into the client's settings. A failed ASSERT
    // in SetUp makes GoogleTest skip the test body, so no test runs without a server.
    void SetUp() override {
        ASSERT_TRUE(fake.Start());
        client = std::make_unique<TextToSpeechClient>(
            Settings(fake.BaseUrl(), kKey), http,
            [this](SinkLevel, std::string_view l) { logs.emplace_back(l); });
        client->OnVoicesSuccess([this](const VoicesSuccess& e) { voices.push_back(e); });
        client->OnVoicesFailure([this](const VoicesFailure& e) { voiceFailures.push_back(e); });
        client->OnSynthesizeSuccess([this](const SynthesizeSuccess& e) { clips.push_back(e); });
        client->OnSynthesizeFailure([this](const SynthesizeFailure& e) { failures.push_back(e); });
    }

    // The 10 second limit is shorter than the 20 seconds AwaitEvents waits, so a request that gets
    // no answer ends as a failure event with a message instead of a bare wait that ran out.
    static TextToSpeechSettings Settings(std::string url, std::string key) {
        TextToSpeechSettings s;
        s.baseUrl = std::move(url);
        s.apiKey = std::move(key);
        s.timeout = std::chrono::seconds(10);
        return s;
    }

    // Pitch and rate differ from 0 and 1 so that a dropped field would show in the body. Both are
    // exact in binary, so they print as -2.5 and 1.25 in the JSON text compared below.
    static SynthesizeRequest Hello(bool ssml = false) {
        SynthesizeRequest r;
        r.text = ssml ? "<speak>Hello there</speak>" : "Hello there";
        r.ssml = ssml;
        r.voice = {"en-US", "en-US-Wavenet-C", SsmlVoiceGender::FEMALE};
        r.pitch = -2.5;
        r.speakingRate = 1.25;
        r.sampleRateHertz = 24000;
        return r;
    }

    // Counts all four kinds together, so an event of the wrong kind also ends a wait and then
    // fails the size check in the test.
    std::size_t Events() const {
        return voices.size() + voiceFailures.size() + clips.size() + failures.size();
    }

    // The count is the total since the fixture was built, not the number of new events. A failed
    // ASSERT here only leaves this helper, so tests check the vector sizes again before indexing.
    void AwaitEvents(std::size_t count) {
        ASSERT_TRUE(PollUntil(
            http, [&] { return Events() >= count; }, std::chrono::seconds(20)))
            << Events() << " of " << count;
        // These extra polls give a second event for an answered request the chance to appear,
        // which the exact comparison then catches.
        for (int i = 0; i < 3; ++i) http.Poll();
        EXPECT_EQ(Events(), count);
    }

    // Searches for the common start of the keys rather than the whole key, so it also finds the
    // percent-encoded form and the wrong key used in the failure test.
    void ExpectKeyNowhere() const {
        for (const std::string& line : logs) EXPECT_THAT(line, Not(HasSubstr("SPEECH-KEY"))) << line;
        for (const auto& f : failures) EXPECT_THAT(f.error.message, Not(HasSubstr("SPEECH-KEY")));
        for (const auto& f : voiceFailures) EXPECT_THAT(f.error.message, Not(HasSubstr("SPEECH-KEY")));
    }

    FakeTextToSpeechServer fake{kKey};
    // Declared before client, so it is destroyed after it; the client is built on this object.
    net::HttpClient http;
    std::unique_ptr<TextToSpeechClient> client;
    std::vector<std::string> logs;
    std::vector<VoicesSuccess> voices;
    std::vector<VoicesFailure> voiceFailures;
    std::vector<SynthesizeSuccess> clips;
    std::vector<SynthesizeFailure> failures;
};

TEST_F(TextToSpeechClientTest, ListsTheVoicesOfALanguageInTheReplysOrder) {
    const SpeechRequestId id = client->ListVoices("vi-VN");
    const SpeechRequestId none = client->ListVoices("is-IS");  // the fake has none: "{}"
    EXPECT_EQ(Events(), 0u);                                   // nothing before the frame loop polls
    AwaitEvents(2);
    ASSERT_EQ(voices.size(), 2u);
    // Both requests are in flight together and either may be answered first, so the events are
    // told apart by request id and not by position.
    const VoicesSuccess& vi = voices[0].id == id ? voices[0] : voices[1];
    const VoicesSuccess& is = voices[0].id == none ? voices[0] : voices[1];
    ASSERT_EQ(vi.voices.size(), 4u);
    EXPECT_EQ(vi.voices[0].name, "vi-VN-Wavenet-A");
    EXPECT_EQ(vi.voices[0].ssmlGender, SsmlVoiceGender::FEMALE);
    EXPECT_EQ(vi.voices[0].languageCodes, std::vector<std::string>{"vi-VN"});
    EXPECT_EQ(vi.voices[0].naturalSampleRateHertz, 24000);
    EXPECT_EQ(vi.voices[1].ssmlGender, SsmlVoiceGender::MALE);
    EXPECT_TRUE(is.voices.empty());
    EXPECT_EQ(is.languageCode, "is-IS");

    const auto sent = fake.Requests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].method, "GET");
    EXPECT_EQ(sent[0].path, "/v1/voices");
    // '/' must arrive as %2F and '+' as %2B, since a bare '+' in a query is commonly read as a
    // space. Only the start is compared because either language may have reached the server first.
    EXPECT_THAT(sent[0].target, ::testing::StartsWith("/v1/voices?key=SPEECH-KEY-42%2F%2B&languageCode="));
    ExpectKeyNowhere();
}

TEST_F(TextToSpeechClientTest, SynthesizesRealSpeechIntoAClip) {
    client->Synthesize(Hello());
    client->Synthesize(Hello(/*ssml=*/true));  // two in flight at once
    AwaitEvents(2);
    ASSERT_EQ(clips.size(), 2u) << (failures.empty() ? "" : failures[0].error.message);
    for (const auto& c : clips) {
        ASSERT_NE(c.clip, nullptr);
        EXPECT_EQ(c.clip->frequency(), 24000);
        EXPECT_EQ(c.clip->channels(), 1);
        EXPECT_GT(c.clip->length(), 0.3);
        // Takes the loudest sample of either sign. A well-formed clip holding only zeros would
        // leave the peak at 0 and fail.
        float peak = 0;
        for (float v : c.clip->Data()) peak = std::max(peak, std::abs(v));
        EXPECT_GT(peak, 0.05f);  // speech, not silence
    }

    const auto calls = fake.SynthesizeCalls();
    ASSERT_EQ(calls.size(), 2u);
    // The two calls may be recorded in either order, so each is found by its ssml flag.
    const auto plain = std::find_if(calls.begin(), calls.end(), [](const auto& c) { return !c.ssml; });
    ASSERT_NE(plain, calls.end());
    const auto body = nlohmann::ordered_json::parse(plain->body);
    // ordered_json keeps the order in which the keys were sent, so comparing the dumped text
    // checks names, values and order at once, and also that no extra field is present. The request
    // never sets a volume gain, yet the field is sent as 0.
    EXPECT_EQ(body.dump(),
              R"({"input":{"text":"Hello there"},"voice":{"languageCode":"en-US","name":"en-US-Wavenet-C",)"
              R"("ssmlGender":"FEMALE"},"audioConfig":{"audioEncoding":"LINEAR16","speakingRate":1.25,)"
              R"("pitch":-2.5,"volumeGainDb":0,"sampleRateHertz":24000}})");
    const auto ssml = std::find_if(calls.begin(), calls.end(), [](const auto& c) { return c.ssml; });
    ASSERT_NE(ssml, calls.end());
    EXPECT_EQ(ssml->text, "<speak>Hello there</speak>");
    ExpectKeyNowhere();
}

TEST_F(TextToSpeechClientTest, EveryFailureIsOneEventWithItsText) {
    // Encodes to valid base64 but does not begin with a RIFF header, so the reply passes the
    // decoding step and fails at the WAV check.
    const std::vector<std::uint8_t> notWav = {'I', 'D', '3', 4, 0, 0, 0, 0, 0, 0};
    // The rows fail at successive stages: the HTTP status, the JSON, the audio field, its base64,
    // the WAV data, and finally the connection itself. The text is a part of the message that must
    // be present.
    const struct {
        const char* name;
        FakeReply reply;
        const char* text;
    } cases[] = {
        {"service error", FakeTextToSpeechServer::ErrorReply(429, "Quota exceeded.", "RESOURCE_EXHAUSTED"),
         "speech service error (HTTP 429, RESOURCE_EXHAUSTED): Quota exceeded."},
        {"bare status", FakeReply::Status(503, "busy"), "speech service answered HTTP 503"},
        {"not JSON", FakeReply::Json(200, "<html>"), "not JSON"},
        {"no audio", FakeReply::Json(200, "{}"), "no \"audioContent\""},
        {"not base64", FakeReply::Json(200, R"({"audioContent":"%%%"})"), "not base64"},
        {"not a WAV file", FakeTextToSpeechServer::AudioReply(notWav), "not a LINEAR16 WAV file"},
        {"garbage", FakeReply::Act(FakeAction::Garbage), "synthesize request failed"},
        {"dropped", FakeReply::Act(FakeAction::CloseWithoutAnswer), "synthesize request failed"},
    };
    for (const auto& c : cases) fake.QueueSynthesizeReply(c.reply);
    // One at a time, so that each reply meets its own case.
    for (const auto& c : cases) {
        const std::size_t before = failures.size();
        client->Synthesize(Hello());
        // A clip also ends the wait, so a reply wrongly accepted fails at the next line instead of
        // running out the time.
        ASSERT_TRUE(PollUntil(http, [&] { return failures.size() + clips.size() > before; })) << c.name;
        ASSERT_EQ(failures.size(), before + 1) << c.name;
        EXPECT_THAT(failures.back().error.message, HasSubstr(c.text)) << c.name;
    }
    EXPECT_TRUE(clips.empty());

    // A bad key, the fake's own check; a voice list that fails the same way.
    client->Configure(Settings(fake.BaseUrl(), "SPEECH-KEY-wrong"));
    client->ListVoices("en-US");
    // The eight failures above still count, so this waits for the ninth event, the refused voice
    // list.
    AwaitEvents(std::size(cases) + 1);
    ASSERT_EQ(voiceFailures.size(), 1u);
    EXPECT_THAT(voiceFailures[0].error.message, HasSubstr("API key not valid"));
    ExpectKeyNowhere();
}

TEST_F(TextToSpeechClientTest, AStalledRequestEndsAtItsTimeOutAndADeadServerAtOnce) {
    fake.QueueSynthesizeReply(FakeReply::Act(FakeAction::Stall));
    TextToSpeechSettings s = Settings(fake.BaseUrl(), kKey);
    s.timeout = std::chrono::milliseconds(300);
    client->Configure(s);
    client->Synthesize(Hello());
    // The synthesize request is already under way when the settings change again. It must still
    // end by itself with one failure, while only the voice list goes to the port that refuses
    // connections.
    client->Configure(Settings("http://127.0.0.1:" + std::to_string(fakes::RefusedPort()), kKey));
    client->ListVoices("en-US");
    AwaitEvents(2);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].error.kind, SpeechErrorKind::Transport);
    ASSERT_EQ(voiceFailures.size(), 1u);
    EXPECT_EQ(voiceFailures[0].error.kind, SpeechErrorKind::Transport);
    fake.Http().ReleaseStalls();
}

TEST_F(TextToSpeechClientTest, WithoutAKeyNothingIsSent) {
    client->Configure(Settings(fake.BaseUrl(), ""));
    client->ListVoices("en-US");
    client->Synthesize(Hello());
    // Refused before the calls return, with the reason.
    ASSERT_EQ(voiceFailures.size(), 1u);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].error.kind, SpeechErrorKind::Refused);
    EXPECT_THAT(voiceFailures[0].error.message, HasSubstr("no API key"));
    // Gives a request that was wrongly started the chance to reach the fake before its count is
    // checked.
    for (int i = 0; i < 3; ++i) http.Poll();
    EXPECT_EQ(fake.Http().RequestCount(), 0u);
    EXPECT_EQ(client->InFlight(), 0u);
}

TEST_F(TextToSpeechClientTest, ACancelledRequestRaisesNothing) {
    const SpeechRequestId id = client->Synthesize(Hello());
    EXPECT_TRUE(client->Cancel(id));
    // The first cancel forgets the id, so a second one reports that there was nothing to cancel.
    EXPECT_FALSE(client->Cancel(id));
    // Gives AwaitEvents something to wait for. Had the cancelled request still raised an event,
    // the total could reach 2 and fail the exact count.
    client->ListVoices("en-US");
    AwaitEvents(1);
    EXPECT_TRUE(clips.empty());
    EXPECT_EQ(voices.size(), 1u);
}

}  // namespace
}  // namespace oru::cloud
