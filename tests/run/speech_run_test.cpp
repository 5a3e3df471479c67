// The real game binary, headless, with the speech front pointed at the fake Text-to-Speech service:
// a Vietnamese device hears its greeting (what SDL's disk driver wrote is what played); without a
// key it stays silent and says why once.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include "tests/fakes/fake_http_server.h"
#include "tests/fakes/fake_text_to_speech_server.h"
#include "tests/support/game_process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wav_bytes.h"

namespace oru {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* kKey = "Speech_Key_0123456789_abcdefghijklmnop";

struct SpeechRun {
    testing::TempDir dir;
    fakes::FakeHttpServer probe;
    fakes::FakeTextToSpeechServer speech{kKey};

    SpeechRun() {
        probe.Route("GET", "/", fakes::FakeReply::Status(200, "ok"));
        probe.Route("GET", "/generate_204", fakes::FakeReply::Status(204));
        EXPECT_TRUE(probe.Start());
        EXPECT_TRUE(speech.Start());
        // A male player who answered the start menu before: straight to the play screen.
        std::filesystem::create_directories(dir.path() / "data");
        std::ofstream(dir.path() / "data" / "preferences.json")
            << R"({"format":"oru-preferences","version":1,"values":{"keyGioiTinh":{"type":"int","value":0}}})";
    }

    // About five seconds of the play screen in real time, sound into a raw file.
    int Play(const std::string& key) {
        std::vector<std::string> env = testing::EnvironmentWithoutOru();
        std::erase_if(env, [](const std::string& e) { return e.rfind("SDL_AUDIODRIVER=", 0) == 0; });
        env.push_back("SDL_AUDIODRIVER=disk");
        env.push_back("SDL_DISKAUDIOFILE=" + Sound().string());
        env.push_back("ORU_PROBE_URL=" + probe.BaseUrl() + "/");
        env.push_back("ORU_PROBE_GENERATE204_URL=" + probe.BaseUrl() + "/generate_204");
        env.push_back("ORU_TRANSLATE_URL=http://127.0.0.1:1");
        env.push_back("ORU_SPEECH_URL=" + speech.BaseUrl());
        if (!key.empty()) env.push_back("ORU_SPEECH_KEY=" + key);
        return testing::RunProcess({ORU_BINARY, "--headless", "--frames", "300", "--language", "vi",
                                    "--data-dir", (dir.path() / "data").string()},
                                   env, (dir.path() / "console.txt").string());
    }

    std::filesystem::path Sound() const { return dir.path() / "sound.raw"; }
    float Loudest() const {
        const auto bytes = testing::ReadBytes(Sound().string());
        float peak = 0;
        for (std::size_t i = 0; i + sizeof(float) <= bytes.size(); i += sizeof(float)) {
            float v = 0;
            std::memcpy(&v, bytes.data() + i, sizeof v);
            peak = std::max(peak, std::abs(v));
        }
        return peak;
    }
    std::string Logs() const {
        return testing::ReadText(dir.path() / "console.txt") +
               testing::ReadText(dir.path() / "data" / "oru.log");
    }
};

TEST(SpeechRun, AVietnameseDeviceHearsItsGreetingInAFemaleVoice) {
    SpeechRun run;
    ASSERT_EQ(run.Play(kKey), 0) << run.Logs();
    const auto calls = run.speech.SynthesizeCalls();
    ASSERT_GE(calls.size(), 1u) << run.Logs();
    EXPECT_EQ(calls[0].languageCode, "vi-VN");
    EXPECT_GT(run.Loudest(), 0.05f);  // speech reached the sound device
    const std::string logs = run.Logs();
    EXPECT_THAT(logs, HasSubstr("fin male : vi-VN-Wavenet-A"));
    EXPECT_THAT(logs, Not(HasSubstr(kKey)));
}

TEST(SpeechRun, WithoutAKeyItStaysSilentAndSaysWhyOnce) {
    SpeechRun run;
    ASSERT_EQ(run.Play(""), 0) << run.Logs();
    EXPECT_EQ(run.speech.Requests().size(), 0u);
    EXPECT_LT(run.Loudest(), 1e-6f);
    const std::string logs = testing::ReadText(run.dir.path() / "data" / "oru.log");
    std::size_t count = 0;
    for (auto at = logs.find("no API key for the Text-to-Speech"); at != std::string::npos;
         at = logs.find("no API key for the Text-to-Speech", at + 1))
        ++count;
    EXPECT_EQ(count, 1u) << logs;
}

}  // namespace
}  // namespace oru
