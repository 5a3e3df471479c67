// Voice input: the missing key, the cutting of the looping recording into half-second blocks, the lost
// microphone, transcripts to translation, and listening against the fake token and recognize services.
#include "game/translation/example_streaming.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/game_object.h"
#include "platform/net/websocket_client.h"
#include "tests/fakes/fake_recognize_server.h"
#include "tests/fakes/fake_token_service.h"
#include "tests/support/net_world.h"

namespace oru::game {
namespace {

using fakes::FakeRecognizeServer;
using ::testing::ElementsAre;

constexpr const char* kKey = "Voice_Key_0123456789_abcdefghijklmnop";

// A microphone the test moves by hand: the clip it records into, its write position, and whether it
// still records.
struct HandMicrophone {
    std::shared_ptr<media::AudioClip> clip;
    int position = 0;
    bool recording = false;
    int starts = 0, ends = 0;
    MicrophoneCalls Calls() {
        return {[this](const std::string&, bool, int seconds, int hz) {
                    ++starts;
                    recording = true;
                    clip = media::AudioClip::Create("Microphone", seconds * hz, 1, hz);
                    return clip;
                },
                [this](const std::string&) {
                    ++ends;
                    recording = false;
                },
                [this](const std::string&) { return position; },
                [this](const std::string&) { return recording; }, [] { return std::vector<std::string>{}; }};
    }
};

struct Voice {
    explicit Voice(bool withKey) {
        EXPECT_TRUE(iam.Start());
        EXPECT_TRUE(server.Start());
        if (withKey) w.settings.Set(ExampleStreaming::kKeySetting, kKey);
        w.settings.Set(ExampleStreaming::kUrlSetting, "http" + server.BaseUrl().substr(2));
        w.settings.Set(ExampleStreaming::kTokenUrlSetting, iam.TokenUrl());
        w.settings.Set(ExampleStreaming::kModelSetting, "en-US_Multimedia");
        w.Restart();
        testing::ConnectNet(w);
        w.engine().AddPoller([] { net::WebSocketClient::Poll(); });
        object = &w.LiveScene().CreateObject("ExampleStreaming");
        voice = &object->AddComponent<ExampleStreaming>();
        voice->microphone = mic.Calls();
        voice->onBlock = [this](const cloud::AudioBlock& b) { levels.push_back(b.clip ? b.maxLevel : -1); };
        w.Step();
    }
    bool Until(const std::function<bool()>& done) {
        return testing::StepUntil(w, [&] {
            net::WebSocketClient::Poll();
            return done();
        });
    }

    fakes::FakeTokenService iam{kKey};
    FakeRecognizeServer server;
    testing::TestWorld w;
    HandMicrophone mic;
    GameObject* object = nullptr;
    ExampleStreaming* voice = nullptr;
    std::vector<float> levels;
};

TEST(ExampleStreamingTest, WithoutAKeyTheServiceRoutineFailsAndNothingRecords) {
    Voice v(false);
    v.w.Advance(1.0);
    EXPECT_TRUE(v.w.log().ContainsPart("Plesae provide IAM ApiKey for the service."));
    EXPECT_EQ(v.voice->Service(), nullptr);
    EXPECT_EQ(v.mic.starts, 0);
    EXPECT_TRUE(v.iam.Requests().empty());
    EXPECT_FALSE(v.voice->Active());
}

TEST(ExampleStreamingTest, TheLoopingClipIsCutIntoAlternatingHalves) {
    Voice v(false);
    v.voice->StartRecording();
    v.voice->StartRecording();  // a routine already runs: nothing new
    EXPECT_EQ(v.mic.starts, 1);
    ASSERT_TRUE(v.mic.clip);
    ASSERT_EQ(v.mic.clip->samples(), 22050);
    // The first half silent; the second from -0.3 to 0.2.
    std::vector<float> second(11025, 0.1f);
    second[10] = -0.3f;
    second[20] = 0.2f;
    ASSERT_TRUE(v.mic.clip->SetData(second, 11025));

    struct Step {
        int position;
        std::vector<float> levels;  // every block so far
    };
    const std::vector<Step> steps = {
        {0, {}},
        {11024, {}},
        {11025, {0}},      // the first half is full
        {22049, {0}},      // not wrapped yet: the second half is still pending
        {100, {0, 0.3f}},  // wrapped: the second half goes
        {11024, {0, 0.3f}},
        {11025, {0, 0.3f, 0}},  // and round again
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.position);
        v.mic.position = step.position;
        v.w.Advance(0.6);
        EXPECT_EQ(v.levels, step.levels);
    }
}

TEST(ExampleStreamingTest, ALostMicrophoneEndsTheRecording) {
    Voice v(false);
    v.voice->StartRecording();
    v.w.Step(2);
    v.mic.recording = false;
    v.w.Advance(0.6);
    EXPECT_TRUE(v.w.log().ContainsPart("Microphone disconnected."));
    EXPECT_FALSE(v.voice->Recording());
    EXPECT_EQ(v.mic.ends, 1);
    // Stopped for good, and a new start records again.
    v.voice->StartRecording();
    EXPECT_EQ(v.mic.starts, 2);
}

TEST(ExampleStreamingTest, EveryAlternativeOfEveryResultGoesToTranslateInOrder) {
    Voice v(false);
    std::vector<std::string> texts;
    v.voice->onTranscript = [&](const std::string& t) { texts.push_back(t); };
    v.voice->OnRecognize({}, {});
    EXPECT_TRUE(texts.empty());
    cloud::SpeechRecognitionEvent event;
    event.results = {{false, {{"a one", 0}, {"a won", 0}}, {}, {}},
                     {true, {{"b two", 0.8}, {"b too", 0}}, {}, {}}};
    v.voice->OnRecognize(event, {});
    EXPECT_THAT(texts, ElementsAre("a one", "a won", "b two", "b too"));
}

TEST(ExampleStreamingTest, ListensAndRecordsOnceTheTokenIsThere) {
    Voice v(true);
    ASSERT_TRUE(v.Until([&] { return v.voice->Active(); }));
    EXPECT_TRUE(v.voice->Recording());
    EXPECT_EQ(v.voice->Service()->RecognizeModel, "en-US_Multimedia");
    v.voice->Active(true);  // already listening: nothing changes
    ASSERT_TRUE(v.Until([&] { return !v.server.StartMessages().empty(); }));
    EXPECT_EQ(v.server.Connections(), 1);
    EXPECT_TRUE(v.server.Problems().empty());

    v.voice->Active(false);
    v.voice->Active(false);  // not listening: nothing changes
    ASSERT_TRUE(v.Until([&] { return !v.server.CloseCodes().empty(); }));
    EXPECT_EQ(v.server.StopActions(), 1);
    EXPECT_TRUE(v.voice->Recording());
}

TEST(ExampleStreamingTest, ARecognizerErrorStopsListeningWhileRecordingGoesOn) {
    Voice v(true);
    v.server.Script({{1, R"({"error":"No speech detected for 30s"})", 1011}});
    ASSERT_TRUE(v.Until([&] { return v.voice->Active(); }));
    v.mic.position = 11025;  // a loud first half
    std::vector<float> loud(11025, 0.5f);
    ASSERT_TRUE(v.mic.clip->SetData(loud, 0));
    ASSERT_TRUE(v.Until([&] { return !v.voice->Active() && !v.levels.empty(); }));
    EXPECT_TRUE(v.voice->Recording());
    const std::size_t before = v.levels.size();
    v.mic.position = 0;
    v.w.Advance(0.6);
    EXPECT_GT(v.levels.size(), before);  // blocks still flow; the client drops them
    EXPECT_FALSE(v.voice->Active());
    EXPECT_EQ(v.server.Connections(), 1);
}

TEST(ExampleStreamingTest, DestroyingItStopsRecordingAndListening) {
    Voice v(true);
    ASSERT_TRUE(v.Until([&] { return v.voice->Active(); }));
    // Open, so there is a service to say goodbye to.
    ASSERT_TRUE(v.Until([&] { return !v.server.StartMessages().empty(); }));
    v.object->Destroy();
    v.w.Step(2);
    EXPECT_EQ(v.mic.ends, 1);
    EXPECT_FALSE(v.mic.recording);
    ASSERT_TRUE(v.Until([&] { return !v.server.CloseCodes().empty(); }));
}

}  // namespace
}  // namespace oru::game
