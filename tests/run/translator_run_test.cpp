// The real game binary, headless, with the second translation front pointed at the fakes: with a key
// it obtains a token, without one it stays quiet, and neither the key nor a token reaches a log.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/fakes/fake_http_server.h"
#include "tests/fakes/fake_language_translator.h"
#include "tests/fakes/fake_token_service.h"
#include "tests/support/game_process.h"
#include "tests/support/temp_dir.h"

namespace oru {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* kKey = "Dummy_Key_0123456789_abcdefghijklmnopqrstuv";
constexpr const char* kTokenPrefix = "dummy-bearer-SECRET-";

struct GameRun {
    testing::TempDir dir;
    fakes::FakeHttpServer probe;
    fakes::FakeTokenService iam{kKey};
    fakes::FakeLanguageTranslator service;

    GameRun() {
        probe.Route("GET", "/", fakes::FakeReply::Status(200, "ok"));
        probe.Route("GET", "/generate_204", fakes::FakeReply::Status(204));
        EXPECT_TRUE(probe.Start());
        EXPECT_TRUE(iam.Start());
        EXPECT_TRUE(service.Start());
        iam.SetTokenPrefix(kTokenPrefix);
        // A player who answered the start menu before: the game goes straight to the play screen.
        std::filesystem::create_directories(dir.path() / "data");
        std::ofstream(dir.path() / "data" / "preferences.json")
            << R"({"format":"oru-preferences","version":1,"values":{"keyGioiTinh":{"type":"int","value":1}}})";
    }

    // Runs the game for about four seconds; answers its exit status.
    int Play(const std::string& key) {
        std::vector<std::string> env = testing::EnvironmentWithoutOru();
        env.push_back("ORU_PROBE_URL=" + probe.BaseUrl() + "/");
        env.push_back("ORU_PROBE_GENERATE204_URL=" + probe.BaseUrl() + "/generate_204");
        env.push_back("ORU_TRANSLATE_URL=http://127.0.0.1:1");
        env.push_back("ORU_LANGUAGE_TRANSLATOR_URL=" + service.ServiceUrl());
        env.push_back("ORU_LANGUAGE_TRANSLATOR_TOKEN_URL=" + iam.TokenUrl());
        if (!key.empty()) env.push_back("ORU_LANGUAGE_TRANSLATOR_KEY=" + key);
        const std::string dataDir = (dir.path() / "data").string();
        return testing::RunProcess(
            {ORU_BINARY, "--headless", "--frames", "240", "--language", "de", "--data-dir", dataDir}, env,
            (dir.path() / "console.txt").string());
    }

    std::string Logs() const {
        return testing::ReadText(dir.path() / "console.txt") +
               testing::ReadText(dir.path() / "data" / "oru.log") +
               testing::ReadText(dir.path() / "data" / "Oru.log");
    }
};

TEST(TranslatorRun, WithAKeyTheGameGetsATokenAndLogsNeitherKeyNorToken) {
    GameRun run;
    // The first exchange is refused with a body that repeats the key, so that a line is written.
    run.iam.QueueReply(fakes::FakeReply::Json(
        400,
        std::string(R"({"errorCode":"BXNIM0415E","errorMessage":"Provided API key could not be found: )") +
            kKey + R"("})"));
    ASSERT_EQ(run.Play(kKey), 0) << run.Logs();
    EXPECT_EQ(run.iam.Requests().size(), 1u);
    ASSERT_EQ(run.Play(kKey), 0) << run.Logs();
    ASSERT_EQ(run.iam.Issued().size(), 1u);
    const std::string logs = run.Logs();
    EXPECT_THAT(logs, HasSubstr("Language Translator token exchange failed: HTTP 400"));
    EXPECT_THAT(logs, Not(HasSubstr(kKey)));
    EXPECT_THAT(logs, Not(HasSubstr(kTokenPrefix)));
    EXPECT_TRUE(std::filesystem::exists(run.dir.path() / "data" / "Oru.log"));
}

TEST(TranslatorRun, WithoutAKeyItStaysQuiet) {
    GameRun run;
    ASSERT_EQ(run.Play(""), 0) << run.Logs();
    EXPECT_EQ(run.iam.Requests().size(), 0u);
    EXPECT_EQ(run.service.Requests().size(), 0u);
    EXPECT_THAT(run.Logs(), Not(HasSubstr("token")));
    // The play screen did open.
    EXPECT_GE(run.probe.Requests().size(), 1u);
}

}  // namespace
}  // namespace oru
