// The streaming recognizer against the fake token service and the fake recognize endpoint: what it
// sends, the results it raises, silence and queue bounds, and one error for each way a session dies.
#include "platform/cloud/speech_to_text_client.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/net/http_client.h"
#include "platform/net/websocket_client.h"
#include "tests/fakes/fake_recognize_server.h"
#include "tests/fakes/fake_token_service.h"

namespace oru::cloud {
namespace {

using fakes::FakeRecognizeServer;
using fakes::FakeTokenService;
using ::testing::HasSubstr;
using ::testing::Not;

// A test gets a token, opens a recognize session against a local fake and feeds it made-up sound
// through OnListen. Make has to finish first because the session address carries the token; Listen
// then starts the session, and only after that are blocks accepted. Until drives both the HTTP and
// the WebSocket side while it waits for a condition. Transcripts, errors and log lines collect in
// fixture vectors, which the tests compare.
constexpr const char* kKey = "Speech_Key_0123456789_abcdefghijklmn";
// Half a second at 22050 samples per second. Sent as two bytes per sample, one block is 22050
// bytes, which is why the scripts count in 2 * kHalf.
constexpr int kHalf = 11025;

// Samples alternate between -level and +level, so the peak of the clip equals the level handed
// over beside it.
AudioBlock Block(float level) {
    std::vector<float> samples(kHalf, 0.0f);
    for (int i = 0; i < kHalf; ++i) samples[static_cast<std::size_t>(i)] = (i % 2 ? level : -level);
    return {media::AudioClip::FromSamples("Recording", std::move(samples), 1, 22050), level};
}

class SpeechToTextClientTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(iam.Start());
        iam.SetTokenPrefix("tok-SECRET-");
        ASSERT_TRUE(server.Start());
    }

    std::unique_ptr<SpeechToTextClient> Make(std::string serviceUrl) {
        TokenSettings s;
        s.apiKey = kKey;
        s.tokenUrl = iam.TokenUrl();
        const LogSink sink = [this](SinkLevel, std::string_view line) { lines.emplace_back(line); };
        credentials = std::make_shared<TokenCredentials>(s, std::move(serviceUrl), http, sink);
        EXPECT_TRUE(Until([&] { return credentials->HasTokenData(); }));
        auto client = std::make_unique<SpeechToTextClient>(credentials, sink);
        client->RecognizeModel = "en-US_Multimedia";
        client->EnableInterimResults = true;
        // Short, so that the case of a server that never answers ends quickly.
        client->ConnectTimeout = std::chrono::milliseconds(400);
        client->OnError = [this](const std::string& message) { errors.push_back(message); };
        return client;
    }

    void Listen(SpeechToTextClient& client) {
        // An exclamation mark marks text from a final result, and alternatives are appended in the
        // order received, so one vector shows both order and finality.
        ASSERT_TRUE(client.StartListening([this](const SpeechRecognitionEvent& e, const std::string&) {
            for (const auto& r : e.results)
                for (const auto& a : r.alternatives)
                    transcripts.push_back(a.transcript + (r.final ? "!" : ""));
        }));
    }

    // Returns false when the limit passes without the condition holding. Both clients are polled
    // because the token comes over HTTP and the session runs over WebSocket; the 5 ms wait keeps
    // the loop from spinning.
    bool Until(const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            http.Poll();
            net::WebSocketClient::Poll();
            if (done()) return true;
            net::WebSocketClient::Wait(std::chrono::milliseconds(5));
        }
        return false;
    }

    FakeTokenService iam{kKey};
    FakeRecognizeServer server;
    net::HttpClient http;
    std::shared_ptr<TokenCredentials> credentials;
    std::vector<std::string> lines, errors, transcripts;
};

TEST_F(SpeechToTextClientTest, StreamsBlocksAndRaisesResultsInOrder) {
    // Each step fires once that many audio bytes have arrived: the interim result after two
    // blocks, 44100 bytes, and the final one after three, 66150 bytes.
    server.Script(
        {{2 * 2 * kHalf, FakeRecognizeServer::Result(0, false, {{"hello", 0}})},
         {3 * 2 * kHalf, FakeRecognizeServer::Result(0, true, {{"hello there", 0.9}, {"hello bear", 0}})}});
    auto client = Make(server.BaseUrl());
    Listen(*client);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(client->OnListen(Block(0.5f)));
    // One interim text plus two final alternatives make three.
    ASSERT_TRUE(Until([&] { return transcripts.size() == 3; }));
    EXPECT_EQ(transcripts, (std::vector<std::string>{"hello", "hello there!", "hello bear!"}));
    EXPECT_EQ(server.AudioBytes(), 3u * 2 * kHalf);
    EXPECT_TRUE(server.Problems().empty());

    ASSERT_EQ(server.Targets().size(), 1u);
    EXPECT_EQ(server.Targets()[0], "/v1/recognize?access_token=tok-SECRET-1&model=en-US_Multimedia");
    const auto start = nlohmann::json::parse(server.StartMessages().at(0));
    EXPECT_EQ(start["interim_results"], true);
    EXPECT_EQ(start["inactivity_timeout"], 30);
    // A setting the test left alone is absent from the start message, not sent with a placeholder
    // value.
    EXPECT_FALSE(start.contains("word_alternatives_threshold"));

    EXPECT_TRUE(client->StopListening());
    EXPECT_FALSE(client->StopListening());
    // The close handshake needs further polling after StopListening has returned. Code 1000 is the
    // WebSocket code for a normal close.
    ASSERT_TRUE(Until([&] { return !server.CloseCodes().empty(); }));
    EXPECT_EQ(server.StopActions(), 1);
    EXPECT_EQ(server.CloseCodes()[0], 1000);
    EXPECT_TRUE(errors.empty());
    // Not listening: blocks are dropped.
    EXPECT_FALSE(client->OnListen(Block(0.5f)));
}

TEST_F(SpeechToTextClientTest, SilenceStopsSendingAfterTwoBlocksUntilSoundComes) {
    auto client = Make(server.BaseUrl());
    client->SilenceThreshold = 0.01f;
    Listen(*client);
    std::vector<bool> sent;
    // With a threshold of 0.01, the first two blocks are quiet but still sent, and the next two
    // are held back. The 0.3 block is sent and restarts the count, so the last quiet block goes
    // out as the first of a new pause. That makes four frames.
    for (float level : {0.0f, 0.005f, 0.0f, 0.0f, 0.3f, 0.0f}) sent.push_back(client->OnListen(Block(level)));
    EXPECT_EQ(sent, (std::vector<bool>{true, true, false, false, true, true}));
    ASSERT_TRUE(Until([&] { return server.AudioFrames() == 4; }));
}

TEST_F(SpeechToTextClientTest, EveryWayASessionDiesGivesOneError) {
    FakeRecognizeServer closed;
    ASSERT_TRUE(closed.Start());
    // Starting and stopping a server yields an address whose port was just released, so a
    // connection to it is refused.
    const std::string refusedUrl = closed.BaseUrl();
    closed.Stop();

    struct Case {
        const char* name;
        std::function<std::string()> arrange;  // answers the service address
        const char* error;
    };
    // The first three cases fail before a session is up. The rest are scripted to fail once one
    // block of 22050 bytes has arrived. The TLS case replaces the two-letter scheme of the address
    // with https.
    const std::vector<Case> cases = {
        {"refused", [&] { return refusedUrl; }, "cannot connect"},
        {"TLS to a plain server", [&] { return "https" + server.BaseUrl().substr(2); }, "TLS"},
        {"silent server",
         [&] {
             // The upgrade request gets no answer, so ConnectTimeout is what ends the attempt.
             server.SetSilent(true);
             return server.BaseUrl();
         },
         "upgrade failed"},
        {"dropped",
         [&] {
             // No text and no close code: the last field makes the server cut the connection
             // without a closing handshake.
             server.Script({{2 * kHalf, "", 0, true}});
             return server.BaseUrl();
         },
         "connection lost"},
        {"malformed JSON",
         [&] {
             server.Script({{2 * kHalf, "{\"results\": [oops"}});
             return server.BaseUrl();
         },
         "malformed"},
        {"error then close",
         [&] {
             // The server sends an error message and then closes with 1011, two events that must
             // yield a single error carrying the message's own text.
             server.Script({{2 * kHalf, R"({"error":"No speech detected for 30s"})", 1011}});
             return server.BaseUrl();
         },
         "No speech detected for 30s"},
        {"close by the service",
         [&] {
             server.Script({{2 * kHalf, "", 1011}});
             return server.BaseUrl();
         },
         "closed the connection (1011"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The server is shared by all cases, so the previous case's silence and script are cleared
        // before arrange sets up its own.
        server.SetSilent(false);
        server.Script({});
        errors.clear();
        lines.clear();
        auto client = Make(c.arrange());
        Listen(*client);
        // This block supplies the bytes that set off the scripted failures.
        client->OnListen(Block(0.5f));
        ASSERT_TRUE(Until([&] { return !errors.empty(); }));
        EXPECT_THAT(errors[0], HasSubstr(c.error));
        // A close that follows an error is not a second outcome.
        Until([] { return false; }, std::chrono::milliseconds(100));
        EXPECT_EQ(errors.size(), 1u);
        // The client leaves the listening state by itself when a session dies; nobody called
        // StopListening here.
        EXPECT_FALSE(client->IsListening());
        EXPECT_FALSE(client->OnListen(Block(0.5f)));
        for (const std::string& line : lines) {
            EXPECT_THAT(line, Not(HasSubstr(kKey)));
            EXPECT_THAT(line, Not(HasSubstr("tok-SECRET")));
        }
    }
}

TEST_F(SpeechToTextClientTest, UnsentBlocksPastTheBoundDropTheOldestAndReportOnce) {
    server.SetSilent(true);  // the upgrade never ends, so every block waits
    auto client = Make(server.BaseUrl());
    // Raised from the fixture's 400 ms so that a connection timeout cannot add an error of its
    // own.
    client->ConnectTimeout = std::chrono::seconds(10);
    client->MaxQueuedBlocks = 4;
    Listen(*client);
    // Nothing is polled in this loop, so the queue cannot drain. The start message and ten blocks
    // make eleven entries against a bound of four, which leaves seven to drop. The start message
    // is kept because a session needs it ahead of its audio.
    for (int i = 0; i < 10; ++i) client->OnListen(Block(0.5f));
    // The start message and three blocks wait; the seven oldest blocks went.
    EXPECT_EQ(client->BlocksDropped(), 7u);
    // The error is already there without any polling, so it is raised from within OnListen, once
    // for all seven drops.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("dropped the oldest"));
}

}  // namespace
}  // namespace oru::cloud
