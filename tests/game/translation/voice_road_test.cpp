// The whole voice road: real speech (espeak-ng, sox) captured through SDL's disk driver, streamed to the
// fake recognizer, and each transcript it sends back reaching the fake translator.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "game/app/game_manager.h"
#include "game/translation/example_streaming.h"
#include "game/translation/language_translator_demo.h"
#include "platform/engine/game_object.h"
#include "platform/net/websocket_client.h"
#include "tests/fakes/fake_language_translator.h"
#include "tests/fakes/fake_recognize_server.h"
#include "tests/fakes/fake_token_service.h"
#include "tests/platform/media/audio_driver_env.h"
#include "tests/support/net_world.h"
#include "tests/support/temp_dir.h"

namespace oru::game {
namespace {

using fakes::FakeRecognizeServer;
using ::testing::UnorderedElementsAre;

// Plays synthesized speech into the capture device and follows it through ExampleStreaming to the
// recognizer, whose scripted transcripts go on to LanguageTranslatorDemo and the translator. The
// recognizer answers by the amount of audio received, not by its content, so the test also
// inspects the captured samples. Both fronts fetch tokens from the same service, and the loop must
// drive web sockets, HTTP and the world together until two translations have arrived.
constexpr const char* kKey = "Road_Key_0123456789_abcdefghijklmnopq";

TEST(VoiceRoadTest, SpokenWordsReachTheTranslatorAsTranscripts) {
    testing::TempDir dir;
    const std::string wav = (dir.path() / "speech.wav").string();
    const std::string raw = (dir.path() / "speech.raw").string();
    ASSERT_EQ(std::system(("espeak-ng -w '" + wav + "' 'hello, my name is Sam'").c_str()), 0);
    ASSERT_EQ(
        std::system(("sox '" + wav + "' -r 22050 -c 1 -b 16 -e signed-integer -t raw '" + raw + "'").c_str()),
        0);
    // The driver reads the file as bare samples, hence the headerless output above. The variables
    // are set before the world that opens the capture is built.
    media::AudioDriverEnv env({{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILEIN", raw}});

    fakes::FakeTokenService iam{kKey};
    fakes::FakeRecognizeServer recognizer;
    fakes::FakeLanguageTranslator translator;
    ASSERT_TRUE(iam.Start());
    ASSERT_TRUE(recognizer.Start());
    ASSERT_TRUE(translator.Start());
    translator.AcceptTokens([&](const std::string& t) { return iam.IsValid(t); });
    // An interim hypothesis after the first second of audio, the final one after the second.
    recognizer.Script({{2 * 22050, FakeRecognizeServer::Result(0, false, {{"hello my", 0}})},
                       {4 * 22050, FakeRecognizeServer::Result(0, true, {{"hello my name is Sam", 0.93}})}});

    testing::TestWorld w;
    w.settings.Set(ExampleStreaming::kKeySetting, kKey);
    w.settings.Set(ExampleStreaming::kUrlSetting, "http" + recognizer.BaseUrl().substr(2));
    w.settings.Set(ExampleStreaming::kTokenUrlSetting, iam.TokenUrl());
    w.settings.Set(ExampleStreaming::kModelSetting, "en-US_Multimedia");
    w.settings.Set(LanguageTranslatorDemo::kKeySetting, kKey);
    w.settings.Set(LanguageTranslatorDemo::kUrlSetting, translator.ServiceUrl());
    w.settings.Set(LanguageTranslatorDemo::kTokenUrlSetting, iam.TokenUrl());
    w.Restart();
    testing::ConnectNet(w);
    // Makes the engine's own steps deliver web socket events, which the recognizer's transcripts
    // depend on.
    w.engine().AddPoller([] { net::WebSocketClient::Poll(); });
    Scene& scene = w.LiveScene();
    scene.CreateObject("GameManager").AddComponent<GameManager>();
    auto& demo = scene.CreateObject("LanguageTranslatorDemo").AddComponent<LanguageTranslatorDemo>();
    auto& voice = scene.CreateObject("ExampleStreaming").AddComponent<ExampleStreaming>();
    voice.languageTranslatorDemo = Ref<LanguageTranslatorDemo>(demo);

    // The capture runs in real time: frames follow the wall clock.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    auto last = std::chrono::steady_clock::now();
    // Two calls are expected, one for the interim transcript and one for the final. If they never
    // come, the loop ends after 20 seconds and the comparison below fails instead of hanging.
    while (translator.Calls().size() < 2 && std::chrono::steady_clock::now() < end) {
        net::WebSocketClient::Wait(std::chrono::milliseconds(5));
        net::HttpClient::Shared().Wait(std::chrono::milliseconds(5));
        const auto now = std::chrono::steady_clock::now();
        // The step is given the real time since the last one, keeping game time level with the
        // capture.
        w.Step(1, std::chrono::duration<double>(now - last).count());
        last = now;
    }
    std::vector<std::string> texts;
    for (const auto& call : translator.Calls()) texts.push_back(call.text.at(0));
    EXPECT_THAT(texts, UnorderedElementsAre("hello my", "hello my name is Sam"));
    EXPECT_TRUE(recognizer.Problems().empty());

    // What reached the recognizer is the speech itself: loud 16-bit samples, not silence.
    const std::string audio = recognizer.Audio();
    // 4 * 22050 is 88200 bytes, or two seconds of 16-bit mono, the amount at which the final
    // transcript is sent.
    ASSERT_GE(audio.size(), 4u * 22050);
    int peak = 0;
    for (std::size_t i = 0; i + 1 < audio.size(); i += 2) {
        // Joins two bytes, low one first: 0x10 and 0xFF give 0xFF10, which is -240. Without the
        // unsigned casts a low byte of 0x80 or more would be sign-extended and overwrite the high
        // byte.
        const auto sample = static_cast<std::int16_t>(static_cast<std::uint8_t>(audio[i]) |
                                                      (static_cast<std::uint8_t>(audio[i + 1]) << 8));
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    }
    EXPECT_GT(peak, 3000);
    // A final transcript does not end the session; the front goes on listening.
    EXPECT_TRUE(voice.Active());
}

}  // namespace
}  // namespace oru::game
