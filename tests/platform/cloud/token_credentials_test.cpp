// The API-key-to-token exchange against the fake token service: the request, failures without a
// tight retry loop, renewal before expiry, and the key and tokens kept out of every log line.
#include "platform/cloud/token_credentials.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/fakes/fake_token_service.h"
#include "tests/fakes/poll_until.h"

namespace oru::cloud {
namespace {

using fakes::FakeAction;
using fakes::FakeReply;
using fakes::FakeTokenService;
using fakes::PollUntil;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* kKey = "Dummy_Key_0123456789_abcdefghijklmnopqrstuv";

class TokenCredentialsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(iam.Start());
        iam.SetTokenPrefix("tok-SECRET-");
    }

    std::unique_ptr<TokenCredentials> Make(std::string key = kKey) {
        TokenSettings s;
        s.apiKey = std::move(key);
        s.tokenUrl = iam.TokenUrl();
        s.timeout = std::chrono::seconds(5);
        return std::make_unique<TokenCredentials>(
            s, "http://service.invalid/instances/x", http,
            [this](SinkLevel level, std::string_view line) {
                lines.emplace_back(line);
                if (level == SinkLevel::Warning) warnings.emplace_back(line);
            },
            [this] { return now; });
    }

    // The outcome handed to one use, once it comes.
    std::optional<TokenOutcome> Use(TokenCredentials& c) {
        std::optional<TokenOutcome> got;
        c.WithToken([&got](const TokenOutcome& o) { got = o; });
        if (!got) {
            EXPECT_TRUE(PollUntil(http, [&] { return got.has_value(); }));
        }
        return got;
    }

    void ExpectNoSecretLogged() const {
        for (const std::string& line : lines) {
            EXPECT_THAT(line, Not(HasSubstr(kKey)));
            EXPECT_THAT(line, Not(HasSubstr("tok-SECRET")));
        }
    }

    FakeTokenService iam{kKey};
    net::HttpClient http;
    std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
    std::vector<std::string> lines, warnings;
};

TEST_F(TokenCredentialsTest, ExchangeStartsAtOnceAndGivesTheToken) {
    auto c = Make();
    EXPECT_TRUE(c->Exchanging());
    EXPECT_FALSE(c->HasTokenData());
    ASSERT_TRUE(PollUntil(http, [&] { return c->HasTokenData(); }));

    const auto requests = iam.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(*requests[0].Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(*requests[0].Header("Accept"), "application/json");
    EXPECT_EQ(requests[0].Header("Authorization"), nullptr);
    const auto form = fakes::DecodeForm(requests[0].body);
    EXPECT_EQ(form, (fakes::FakeHeaders{{"grant_type", "urn:ibm:params:oauth:grant-type:apikey"},
                                        {"apikey", kKey}}));

    // A use while the token is fresh is answered at once, with no new exchange.
    std::optional<TokenOutcome> got;
    EXPECT_EQ(c->WithToken([&](const TokenOutcome& o) { got = o; }), 0u);
    ASSERT_TRUE(got && got->ok);
    EXPECT_EQ(got->token, "tok-SECRET-1");
    EXPECT_EQ(c->ExchangesStarted(), 1u);
    EXPECT_EQ(c->Redact("Bearer tok-SECRET-1 for " + std::string(kKey)), "Bearer REDACTED for REDACTED");
    ExpectNoSecretLogged();
}

TEST_F(TokenCredentialsTest, FailedExchangeLeavesNoTokenLogsOnceAndWaitsBeforeTryingAgain) {
    struct Case {
        const char* name;
        FakeReply reply;
        const char* error;
    };
    FakeReply noToken = FakeReply::Json(200, R"({"token_type":"Bearer","expires_in":3600})");
    // An error body that echoes the key must not carry it any further.
    FakeReply echo = FakeReply::Json(
        400, std::string(R"({"errorCode":"BXNIM0415E","errorMessage":"no key )") + kKey + R"("})");
    const Case cases[] = {
        {"refused key", FakeTokenService::KeyNotFound(),
         "HTTP 400: Provided API key could not be found. (BXNIM0415E)"},
        {"no access_token", noToken, "holds no access_token"},
        {"garbage", FakeReply::Act(FakeAction::Garbage), "did not answer"},
        {"key echoed", echo, "no key REDACTED"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        lines.clear();
        warnings.clear();
        iam.QueueReply(k.reply);
        auto c = Make();
        const auto first = Use(*c);
        ASSERT_TRUE(first);
        EXPECT_FALSE(first->ok);
        EXPECT_THAT(first->error, HasSubstr(k.error));
        EXPECT_FALSE(c->HasTokenData());
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_THAT(warnings[0], HasSubstr(k.error));

        // Uses right after are refused at once: no second exchange.
        for (int i = 0; i < 50; ++i) {
            std::optional<TokenOutcome> again;
            EXPECT_EQ(c->WithToken([&](const TokenOutcome& o) { again = o; }), 0u);
            ASSERT_TRUE(again);
            EXPECT_FALSE(again->ok);
        }
        EXPECT_EQ(c->ExchangesStarted(), 1u);
        ExpectNoSecretLogged();

        // After the pause the next use tries again, and this time the service answers.
        now += std::chrono::seconds(31);
        const auto later = Use(*c);
        ASSERT_TRUE(later);
        EXPECT_TRUE(later->ok);
        EXPECT_EQ(c->ExchangesStarted(), 2u);
    }
}

TEST_F(TokenCredentialsTest, StalledExchangeNeverGivesATokenAndIsNotRepeated) {
    iam.StallAll(true);
    auto c = Make();
    std::optional<TokenOutcome> got;
    EXPECT_NE(c->WithToken([&](const TokenOutcome& o) { got = o; }), 0u);
    for (int i = 0; i < 30; ++i) {
        http.Poll();
        http.Wait(std::chrono::milliseconds(5));
        c->WithToken({});
    }
    EXPECT_FALSE(got);
    EXPECT_FALSE(c->HasTokenData());
    EXPECT_EQ(iam.Requests().size(), 1u);
    EXPECT_TRUE(warnings.empty());
    c.reset();  // a wait dropped with its credentials is never called
    iam.Stop();
    http.Poll();
    EXPECT_FALSE(got);
}

TEST_F(TokenCredentialsTest, RenewsBeforeExpiryAndWaitsForANewTokenAfterIt) {
    iam.SetLifetime(std::chrono::seconds(100));
    auto c = Make();
    ASSERT_EQ(Use(*c)->token, "tok-SECRET-1");

    // Past 80% of its life: the old token is still handed out at once while one renewal runs.
    now += std::chrono::seconds(85);
    std::optional<TokenOutcome> got;
    EXPECT_EQ(c->WithToken([&](const TokenOutcome& o) { got = o; }), 0u);
    EXPECT_EQ(got->token, "tok-SECRET-1");
    c->WithToken({});
    EXPECT_EQ(c->ExchangesStarted(), 2u);
    ASSERT_TRUE(PollUntil(http, [&] { return !c->Exchanging(); }));
    EXPECT_EQ(Use(*c)->token, "tok-SECRET-2");

    // Long idle, past expiry: no token data, and a use waits for the new token.
    now += std::chrono::seconds(150);
    EXPECT_FALSE(c->HasTokenData());
    EXPECT_EQ(Use(*c)->token, "tok-SECRET-3");
    EXPECT_TRUE(c->HasTokenData());
    ExpectNoSecretLogged();
}

TEST_F(TokenCredentialsTest, AFailedRenewalKeepsTheValidTokenUntilItExpires) {
    iam.SetLifetime(std::chrono::seconds(100));
    auto c = Make();
    ASSERT_EQ(Use(*c)->token, "tok-SECRET-1");
    iam.QueueReply(FakeTokenService::KeyNotFound());
    now += std::chrono::seconds(85);
    c->WithToken({});  // starts the renewal, which is refused
    ASSERT_TRUE(PollUntil(http, [&] { return !c->Exchanging(); }));
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(c->HasTokenData());
    EXPECT_EQ(Use(*c)->token, "tok-SECRET-1");
    EXPECT_EQ(c->ExchangesStarted(), 2u);  // no new try within the pause

    now += std::chrono::seconds(20);  // expired, still within the pause: refused at once
    EXPECT_FALSE(c->HasTokenData());
    std::optional<TokenOutcome> got;
    EXPECT_EQ(c->WithToken([&](const TokenOutcome& o) { got = o; }), 0u);
    EXPECT_FALSE(got->ok);
    now += std::chrono::seconds(15);
    EXPECT_EQ(Use(*c)->token, "tok-SECRET-2");
    ExpectNoSecretLogged();
}

TEST_F(TokenCredentialsTest, NoKeyMeansNoExchangeAndNoLine) {
    auto c = Make("");
    EXPECT_FALSE(c->Exchanging());
    const auto got = Use(*c);
    EXPECT_FALSE(got->ok);
    EXPECT_THAT(got->error, HasSubstr("no API key"));
    EXPECT_EQ(iam.Requests().size(), 0u);
    EXPECT_TRUE(lines.empty());
}

}  // namespace
}  // namespace oru::cloud
