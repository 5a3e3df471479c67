// The Language Translator v3 client against the fake token service and the fake translator: the
// request it sends, one outcome per request to its own callbacks, every failure path, renewal of a
// short-lived token, and no key or token in any line.
#include "platform/cloud/language_translator_client.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <thread>

#include "tests/fakes/fake_language_translator.h"
#include "tests/fakes/fake_token_service.h"
#include "tests/fakes/poll_until.h"

namespace oru::cloud {
namespace {

using fakes::FakeAction;
using fakes::FakeLanguageTranslator;
using fakes::FakeReply;
using fakes::FakeTokenService;
using fakes::PollUntil;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// The client runs over a real HttpClient against two local fakes, and the translator fake asks the
// token fake whether each token is valid, so a token has to travel the whole way. Make builds the
// credentials and client, Send reserves a slot and issues a request, and PollUntil drives the
// shared HttpClient until callbacks have filled the slots. Log lines from credentials and client
// gather in one list, which is searched for secrets at the end of several tests.
constexpr const char* kKey = "Dummy_Key_0123456789_abcdefghijklmnopqrstuv";

// A slot that has had no answer looks like a failure here, since ok starts false; counts tells the
// two apart.
struct Outcome {
    bool ok = false;
    TranslatorReply reply;
    TranslatorError error;
    std::string customData;
};

class LanguageTranslatorClientTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(iam.Start());
        ASSERT_TRUE(service.Start());
        // The fake appends a running number, so the first token ends in 1 and a renewed one in 2.
        // The fixed part is what ExpectNoSecret searches for.
        iam.SetTokenPrefix("tok-SECRET-");
        service.AcceptTokens([this](const std::string& t) { return iam.IsValid(t); });
    }

    // An empty serviceUrl selects the running fake. Each call replaces the fixture's credentials,
    // so after a second Make that member belongs to the newest client.
    std::unique_ptr<LanguageTranslatorClient> Make(std::string serviceUrl = {},
                                                   std::string version = "2020-02-21") {
        TokenSettings s;
        s.apiKey = kKey;
        s.tokenUrl = iam.TokenUrl();
        const LogSink sink = [this](SinkLevel, std::string_view line) { lines.emplace_back(line); };
        credentials = std::make_shared<TokenCredentials>(
            s, serviceUrl.empty() ? service.ServiceUrl() : serviceUrl, http, sink);
        return std::make_unique<LanguageTranslatorClient>(std::move(version), credentials, http, sink);
    }

    // Sends one request whose outcome lands in outcomes[slot].
    LanguageTranslatorClient::RequestId Send(LanguageTranslatorClient& c, std::vector<std::string> text,
                                             std::string model, std::string custom = {}) {
        // The slot must exist before Translate runs, because a bad argument calls back before
        // Translate returns. The callbacks capture the index and not a reference, since a later
        // Send can grow the vector and move its elements.
        const std::size_t slot = outcomes.size();
        outcomes.emplace_back();
        return c.Translate(
            [this, slot](const TranslatorReply& r, const std::string& data) {
                // Counting, rather than setting a flag, lets a test notice a request that is
                // answered twice.
                ++counts[slot];
                // Field by field: g++ 12 at -O3 takes a braced {} member here for uninitialised.
                Outcome& o = outcomes[slot];
                o.ok = true;
                o.reply = r;
                o.customData = data;
            },
            [this, slot](const TranslatorError& e, const std::string& data) {
                ++counts[slot];
                Outcome& o = outcomes[slot];
                o.ok = false;
                o.error = e;
                o.customData = data;
            },
            std::move(text), std::move(model), std::move(custom));
    }

    // Looking up counts[i] inserts a zero for a slot without an answer. A test that expects counts
    // to stay empty therefore cannot wait with this.
    bool AllDone() {
        for (std::size_t i = 0; i < outcomes.size(); ++i)
            if (counts[i] == 0) return false;
        return true;
    }

    void ExpectNoSecret() const {
        for (const std::string& line : lines) {
            EXPECT_THAT(line, Not(HasSubstr(kKey)));
            EXPECT_THAT(line, Not(HasSubstr("tok-SECRET")));
        }
        // Error messages reach the caller by a separate path from the log, so they are searched as
        // well.
        for (const Outcome& o : outcomes) EXPECT_THAT(o.error.message, Not(HasSubstr("tok-SECRET")));
    }

    FakeTokenService iam{kKey};
    FakeLanguageTranslator service;
    // Members are destroyed in reverse order: the fixture lets go of credentials before this
    // client goes, and this client goes before the two fakes.
    net::HttpClient http;
    std::shared_ptr<TokenCredentials> credentials;
    std::vector<Outcome> outcomes;
    std::map<std::size_t, int> counts;
    std::vector<std::string> lines;
};

TEST_F(LanguageTranslatorClientTest, SendsThePublishedRequestAndReadsTheReply) {
    auto c = Make();
    // Without a queued answer the fake returns the text with its model in brackets in front, as
    // the later tests expect.
    service.QueueTranslations({"Hola mundo"});
    Send(*c, {"Hello world"}, "en-es", "mine");
    ASSERT_TRUE(PollUntil(http, [&] { return AllDone(); }));

    const auto requests = service.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, service.TranslatePath());
    EXPECT_EQ(*requests[0].Query("version"), "2020-02-21");
    EXPECT_EQ(*requests[0].Header("Authorization"), "Bearer tok-SECRET-1");
    EXPECT_EQ(*requests[0].Header("Content-Type"), "application/json");
    // This compares the exact bytes, so the order of the two keys and the lack of spaces both
    // count.
    EXPECT_EQ(requests[0].body, R"({"text":["Hello world"],"model_id":"en-es"})");

    ASSERT_TRUE(outcomes[0].ok);
    EXPECT_THAT(outcomes[0].reply.translations, ElementsAre("Hola mundo"));
    EXPECT_EQ(outcomes[0].reply.wordCount, 2);
    // "Hola mundo" has 10 characters with its space and "Hello world" has 11, so the expected
    // figure is that of the translation.
    EXPECT_EQ(outcomes[0].reply.characterCount, 10);
    EXPECT_EQ(outcomes[0].customData, "mine");
    ExpectNoSecret();
}

TEST_F(LanguageTranslatorClientTest, OverlappingRequestsEachGetTheirOwnOutcome) {
    auto c = Make();
    // Sent before the token is in: they wait for the one exchange, then go out together.
    Send(*c, {"one"}, "en-fr");
    Send(*c, {"two"}, "en-de");
    Send(*c, {"three"}, "xx-yy");  // no such model
    ASSERT_TRUE(PollUntil(http, [&] { return AllDone(); }));
    EXPECT_EQ(iam.Requests().size(), 1u);
    EXPECT_THAT(outcomes[0].reply.translations, ElementsAre("[en-fr] one"));
    EXPECT_THAT(outcomes[1].reply.translations, ElementsAre("[en-de] two"));
    EXPECT_FALSE(outcomes[2].ok);
    EXPECT_EQ(outcomes[2].error.message, "Model not found.");
    EXPECT_EQ(outcomes[2].error.httpStatus, 404);
    for (const auto& [slot, n] : counts) EXPECT_EQ(n, 1) << slot;
    // A failed request must leave the in-flight set just as a successful one does.
    EXPECT_EQ(c->InFlight(), 0u);
}

TEST_F(LanguageTranslatorClientTest, EveryFailureEndsInTheFailureCallbackOnce) {
    struct Case {
        const char* name;
        FakeReply reply;
        TranslatorErrorKind kind;
        const char* message;
    };
    // The kind depends on how far the exchange got: no usable HTTP reply is Transport, a bare
    // error status is HttpStatus, a refusal in the service's own words is Service, and a 200 with
    // an unusable body is BadReply.
    const Case cases[] = {
        {"unauthorized", FakeLanguageTranslator::Unauthorized(), TranslatorErrorKind::Service,
         "Unauthorized"},
        {"server error", FakeReply::Status(503, "down"), TranslatorErrorKind::HttpStatus, "HTTP 503"},
        {"garbage", FakeReply::Act(FakeAction::Garbage), TranslatorErrorKind::Transport, "request failed"},
        {"not json", FakeReply::Status(200, "hello"), TranslatorErrorKind::BadReply, "not a JSON object"},
        {"no list", FakeReply::Json(200, R"({"word_count":1})"), TranslatorErrorKind::BadReply,
         "no translations"},
        {"odd entry", FakeReply::Json(200, R"({"translations":[{"x":1}]})"), TranslatorErrorKind::BadReply,
         "not a text"},
    };
    // One client serves all the table's cases, so each failure must leave it fit for the next
    // request.
    auto c = Make();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        service.QueueReply(k.reply);
        const std::size_t slot = outcomes.size();
        Send(*c, {"Hello"}, "en-es");
        ASSERT_TRUE(PollUntil(http, [&] { return AllDone(); }));
        EXPECT_FALSE(outcomes[slot].ok);
        EXPECT_EQ(outcomes[slot].error.kind, k.kind);
        EXPECT_THAT(outcomes[slot].error.message, HasSubstr(k.message));
    }
    // A service that is not there at all.
    auto gone = Make("http://127.0.0.1:" + std::to_string(fakes::RefusedPort()) + "/instances/x");
    const std::size_t slot = outcomes.size();
    Send(*gone, {"Hello"}, "en-es");
    ASSERT_TRUE(PollUntil(http, [&] { return AllDone(); }));
    // The token service is still up, so a token can be had and the failure comes from connecting
    // to the translator.
    EXPECT_EQ(outcomes[slot].error.kind, TranslatorErrorKind::Transport);
    for (const auto& [i, n] : counts) EXPECT_EQ(n, 1) << i;
    ExpectNoSecret();
}

TEST_F(LanguageTranslatorClientTest, BadArgumentsAreRefusedBeforeAnythingIsSent) {
    auto c = Make();
    // With the token already in, a request that slipped past the checks would not be held back
    // waiting for one, and would show up at the service.
    ASSERT_TRUE(PollUntil(http, [&] { return credentials->HasTokenData(); }));
    Send(*c, {""}, "en-es");
    Send(*c, {}, "en-es");
    Send(*c, {"Hello"}, "");
    // The bytes FF and FE never occur in valid UTF-8, so this text cannot be put into a JSON body.
    Send(*c, {"\xff\xfe"}, "en-es");
    // This client has new credentials that have not been polled, yet its request is refused at
    // once too: arguments are checked before any wait for a token.
    auto undated = Make({}, "");
    Send(*undated, {"Hello"}, "en-es");
    // Refused before Translate returned.
    ASSERT_TRUE(AllDone());
    for (const Outcome& o : outcomes) {
        EXPECT_FALSE(o.ok);
        EXPECT_EQ(o.error.kind, TranslatorErrorKind::Argument);
    }
    // One more poll gives a request that was started by mistake the chance to go out before the
    // count is checked.
    http.Poll();
    EXPECT_EQ(service.Requests().size(), 0u);
}

TEST_F(LanguageTranslatorClientTest, NoTokenFailsTheRequest) {
    // Queued before Make so that the first token exchange meets this reply.
    iam.QueueReply(FakeTokenService::KeyNotFound());
    auto c = Make();
    Send(*c, {"Hello"}, "en-es");
    ASSERT_TRUE(PollUntil(http, [&] { return AllDone(); }));
    EXPECT_EQ(outcomes[0].error.kind, TranslatorErrorKind::NoToken);
    EXPECT_THAT(outcomes[0].error.message, HasSubstr("Provided API key could not be found."));
    EXPECT_EQ(service.Requests().size(), 0u);
}

TEST_F(LanguageTranslatorClientTest, AShortLivedTokenIsRenewedAndTheClientKeepsWorking) {
    // The fake refuses a token once its second is up, as the real service does after the hour.
    iam.SetLifetime(std::chrono::seconds(1));
    auto c = Make();
    Send(*c, {"before"}, "en-es");
    ASSERT_TRUE(PollUntil(http, [&] { return AllDone(); }));
    ASSERT_TRUE(outcomes[0].ok);
    // 100 ms beyond the one-second lifetime, so the first token has certainly expired when the
    // next request is made.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    Send(*c, {"after"}, "en-es");
    ASSERT_TRUE(PollUntil(http, [&] { return AllDone(); }));
    ASSERT_TRUE(outcomes[1].ok) << outcomes[1].error.message;
    EXPECT_THAT(outcomes[1].reply.translations, ElementsAre("[en-es] after"));
    const auto requests = service.Requests();
    // The number 2 proves that a second exchange took place and that the request went out with its
    // result.
    EXPECT_EQ(*requests.back().Header("Authorization"), "Bearer tok-SECRET-2");
    ExpectNoSecret();
}

TEST_F(LanguageTranslatorClientTest, CancelledOrDestroyedRequestsRaiseNothing) {
    auto c = Make();
    service.QueueReply(FakeReply::Act(FakeAction::Stall));
    const auto waiting = Send(*c, {"one"}, "en-es");  // waits for the token
    // Cancelling succeeds while the request is pending; the second attempt finds nothing left to
    // cancel and returns false.
    EXPECT_TRUE(c->Cancel(waiting));
    EXPECT_FALSE(c->Cancel(waiting));
    Send(*c, {"two"}, "en-es");
    // Exactly one request arrives, the second one, and it takes the stalled reply. It is therefore
    // still open when the client is destroyed.
    ASSERT_TRUE(PollUntil(http, [&] { return service.Requests().size() == 1; }));
    c.reset();
    // Stopping the fake ends the stalled exchange, and the poll after it would deliver any late
    // outcome to the callbacks.
    service.Stop();
    http.Poll();
    EXPECT_TRUE(counts.empty());
}

}  // namespace
}  // namespace oru::cloud
