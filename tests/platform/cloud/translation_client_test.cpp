// The Translation v2 client against the fake service: the request it sends, the 362-unit limit,
// one event per request raised in the poll, every failure path, and the key kept out of texts.
#include "platform/cloud/translation_client.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/net/url.h"
#include "tests/fakes/fake_translation_server.h"
#include "tests/fakes/poll_until.h"

namespace oru::cloud {
namespace {

using fakes::FakeAction;
using fakes::FakeReply;
using fakes::FakeTranslationServer;
using fakes::PollUntil;
using ::testing::HasSubstr;
using ::testing::Not;

// Sends requests through a TranslationClient to a fake translation server and checks both what the
// server recorded and which events came back. A request that runs to its end raises a success, a
// failure or an over-length event, and the fixture copies each into its own vector. Text that is
// too long or not valid UTF-8 is reported before Translate returns, while replies and connection
// failures arrive when http is polled. Tests therefore queue a reply, call Translate, and then
// poll through AwaitEvents. Configure may change the settings between requests on the same client.
constexpr const char* kKey = "SECRET-KEY-123";

// Repeats a whole string because the std::string fill constructor repeats a single char, and the
// letters tested here take three or four bytes each.
std::string Repeat(const std::string& piece, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
}

class TranslationClientTest : public ::testing::Test {
  protected:
    // The fake must be running before Settings reads its address. The log sink is given to the
    // constructor, so it is in place before the first request.
    void SetUp() override {
        ASSERT_TRUE(fake.Start());
        client = std::make_unique<TranslationClient>(
            Settings(kKey), http, [this](SinkLevel, std::string_view line) { logs.emplace_back(line); });
        Subscribe(*client);
    }

    // Not static, because the address belongs to this fixture's fake. Tests that need another
    // time-out or address change one field of the result and pass it to Configure.
    TranslationSettings Settings(const std::string& key) const {
        TranslationSettings s;
        s.baseUrl = fake.BaseUrl();
        s.apiKey = key;
        s.timeout = std::chrono::seconds(5);
        return s;
    }

    // The handlers store copies, so the tests can read an event long after the call that raised it
    // has returned.
    void Subscribe(TranslationClient& c) {
        c.OnSuccess([this](const TranslateSuccess& e) { successes.push_back(e); });
        c.OnFailure([this](const TranslateFailure& e) { failures.push_back(e); });
        c.OnOverLength([this](const TranslateOverLength& e) { overLengths.push_back(e); });
    }

    // The language codes are in upper case, and the body check below expects them unchanged. The
    // tag is the caller's own number, handed back in the event.
    static TranslateRequest Question(std::string q, std::int64_t tag = 0) {
        TranslateRequest r;
        r.q = std::move(q);
        r.source = "VI";
        r.target = "EN";
        r.tag = tag;
        return r;
    }

    // Falls back when a test clears a vector, so AwaitEvents counts from the last clear.
    std::size_t Events() const { return successes.size() + failures.size() + overLengths.size(); }

    // Polls until `count` events have come, then a few more times to catch any extra one.
    void AwaitEvents(std::size_t count) {
        // A failed ASSERT leaves only this helper, not the test, so callers check the sizes again
        // before they index a vector.
        ASSERT_TRUE(PollUntil(http, [&] { return Events() >= count; })) << Events() << " of " << count;
        for (int i = 0; i < 3; ++i) http.Poll();
        EXPECT_EQ(Events(), count);
    }

    FakeTranslationServer fake{kKey};
    // Destroyed after client because it is declared before it; the client sends its requests
    // through this object.
    net::HttpClient http;
    std::unique_ptr<TranslationClient> client;
    std::vector<std::string> logs;
    std::vector<TranslateSuccess> successes;
    std::vector<TranslateFailure> failures;
    std::vector<TranslateOverLength> overLengths;
};

TEST_F(TranslationClientTest, PostsTheFiveFieldsInOrderAndRaisesOneSuccessInThePoll) {
    // The quotes need JSON escaping and the accented letters need UTF-8, so a fault in either
    // would change the text that comes back.
    TranslateRequest request = Question("xin chào \"bạn\"", 7);
    const TranslateId id = client->Translate(request);
    EXPECT_EQ(Events(), 0u);  // nothing before the frame loop polls
    EXPECT_EQ(client->InFlight(), 1u);
    AwaitEvents(1);

    ASSERT_EQ(successes.size(), 1u);
    EXPECT_EQ(successes[0].id, id);
    EXPECT_EQ(successes[0].tag, 7);
    ASSERT_EQ(successes[0].translations.size(), 1u);
    // The fake answers with the target language in brackets and the text it was sent, so this
    // shows that the text survived both directions.
    EXPECT_EQ(successes[0].translations[0].translatedText, "[en] xin chào \"bạn\"");
    EXPECT_EQ(successes[0].translations[0].model, "nmt");
    EXPECT_EQ(client->InFlight(), 0u);

    const auto requests = fake.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const fakes::RecordedRequest& sent = requests[0];
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.path, "/language/translate/v2");
    EXPECT_EQ(sent.target, std::string("/language/translate/v2?key=") + kKey);
    // Header gives a pointer that is null when the header is absent, so this must stop the test
    // before the dereference below.
    ASSERT_NE(sent.Header("Content-Type"), nullptr);
    EXPECT_THAT(*sent.Header("Content-Type"), HasSubstr("application/json"));

    // ordered_json keeps the order of the sent text. Plain nlohmann::json would sort the keys as
    // format, model, q, source, target and hide the order being tested.
    const auto body = nlohmann::ordered_json::parse(sent.body);
    std::vector<std::string> keys;
    for (const auto& [name, value] : body.items()) keys.push_back(name);
    EXPECT_THAT(keys, ::testing::ElementsAre("q", "source", "target", "format", "model"));
    EXPECT_EQ(body["q"], "xin chào \"bạn\"");
    EXPECT_EQ(body["source"], "VI");
    EXPECT_EQ(body["target"], "EN");
    EXPECT_EQ(body["format"], "text");
    EXPECT_EQ(body["model"], "nmt");
}

TEST_F(TranslationClientTest, LimitIs362Utf16CodeUnits) {
    const std::string emoji = "\xF0\x9F\x98\x80";  // one code point, two UTF-16 units, four bytes
    const std::string e = "\xE1\xBB\x87";          // ệ: one unit, three bytes
    struct Case {
        const char* name;
        std::string q;
        bool sent;
        std::size_t units;
    };
    // The rows separate UTF-16 units from other ways of counting. 362 three-byte letters are 1086
    // bytes and must pass, so bytes are not counted; 182 emoji are only 182 code points but 364
    // units and must be refused, so code points are not counted either. Empty text is sent, not
    // refused.
    const std::vector<Case> cases = {
        {"362 ASCII", std::string(362, 'a'), true, 362},
        {"363 ASCII", std::string(363, 'a'), false, 363},
        {"362 three-byte letters", Repeat(e, 362), true, 362},
        {"363 three-byte letters", Repeat(e, 363), false, 363},
        {"181 emoji", Repeat(emoji, 181), true, 362},
        {"181 emoji and a letter", Repeat(emoji, 181) + "a", false, 363},
        {"182 emoji (182 code points)", Repeat(emoji, 182), false, 364},
        {"empty", "", true, 0},
    };
    std::size_t expectSent = 0;
    for (const Case& c : cases) {
        // Remembers the size so that a sent row can show that it added no over-length event and a
        // refused row that it added exactly one.
        const std::size_t before = overLengths.size();
        const TranslateId id = client->Translate(Question(c.q, 3));
        if (c.sent) {
            ++expectSent;
            EXPECT_EQ(overLengths.size(), before) << c.name;
        } else {
            // Raised at once, before Translate returns.
            ASSERT_EQ(overLengths.size(), before + 1) << c.name;
            EXPECT_EQ(overLengths.back().id, id);
            EXPECT_EQ(overLengths.back().tag, 3);
            EXPECT_EQ(overLengths.back().length, c.units) << c.name;
            EXPECT_EQ(overLengths.back().limit, 362u);
        }
    }
    // Nothing was polled in the loop, so the four accepted rows are all still in flight; the four
    // refused ones never count as requests under way.
    EXPECT_EQ(client->InFlight(), expectSent);
    // All eight rows end in one event each: four over-length events raised in the loop and four
    // successes that come now.
    AwaitEvents(cases.size());
    EXPECT_EQ(successes.size(), expectSent);
    EXPECT_TRUE(failures.empty());
    ASSERT_EQ(fake.Calls().size(), expectSent);
    // size() counts bytes, so this check singles out the row of 363 ASCII letters.
    for (const auto& call : fake.Calls()) EXPECT_NE(call.q[0].size(), 363u);
}

TEST_F(TranslationClientTest, InvalidUtf8IsRefusedAtOnceAsAFailure) {
    // The byte C3 opens a two-byte sequence, but a space follows it, so the text is not valid
    // UTF-8.
    const TranslateId id = client->Translate(Question("bad \xC3 text", 5));
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].id, id);
    EXPECT_EQ(failures[0].tag, 5);
    EXPECT_EQ(failures[0].error.kind, TranslateErrorKind::InvalidText);
    TranslateRequest badTarget = Question("fine");
    // FF cannot occur in UTF-8. Here the question is fine and the target is not, which shows that
    // the language code is checked as well.
    badTarget.target = "\xFF";
    client->Translate(badTarget);
    EXPECT_EQ(failures.size(), 2u);
    EXPECT_EQ(client->InFlight(), 0u);
    // Both events are already there, so this only runs the extra polls and confirms that no third
    // one follows.
    AwaitEvents(2);
    EXPECT_EQ(fake.Requests().size(), 0u);
}

TEST_F(TranslationClientTest, EveryFailurePathRaisesOneFailure) {
    // One row gives the settings and the reply for a single request and the exact error it must
    // produce. httpStatus is 0 where no HTTP answer was received, and reason is empty where the
    // reply named none.
    struct Case {
        const char* name;
        std::optional<FakeReply> queued;  // none: the fake's own checks answer
        std::string key;
        std::string target;
        TranslateErrorKind kind;
        long httpStatus;
        std::string reason;
    };
    // An error status whose body is not the service's JSON error, so the kind is HttpStatus and
    // not Service.
    FakeReply html500 = FakeReply::Status(500, "<html>oops</html>");
    // JSON cut off in the middle under status 200: the status alone must not make it a success.
    FakeReply garbageBody = FakeReply::Json(200, "{\"data\": {\"translations\": [");
    // An empty key is not refused by this client: the request goes out and the service answers
    // 403.
    const std::vector<Case> cases = {
        {"wrong key", std::nullopt, "WRONG-KEY", "EN", TranslateErrorKind::Service, 400, "API_KEY_INVALID"},
        {"no key", std::nullopt, "", "EN", TranslateErrorKind::Service, 403, "forbidden"},
        {"bad language", std::nullopt, kKey, "XX", TranslateErrorKind::Service, 400, "invalid"},
        {"user rate limit", FakeTranslationServer::UserRateLimitExceeded(), kKey, "EN",
         TranslateErrorKind::Service, 403, "userRateLimitExceeded"},
        {"daily limit", FakeTranslationServer::DailyLimitExceeded(), kKey, "EN", TranslateErrorKind::Service,
         403, "dailyLimitExceeded"},
        {"resource exhausted", FakeTranslationServer::ResourceExhausted(), kKey, "EN",
         TranslateErrorKind::Service, 429, "RATE_LIMIT_EXCEEDED"},
        {"500 without error body", html500, kKey, "EN", TranslateErrorKind::HttpStatus, 500, ""},
        {"garbage body", garbageBody, kKey, "EN", TranslateErrorKind::BadReply, 200, ""},
        {"garbage instead of HTTP", FakeReply::Act(FakeAction::Garbage), kKey, "EN",
         TranslateErrorKind::Transport, 0, ""},
        {"dropped connection", FakeReply::Act(FakeAction::CloseWithoutAnswer), kKey, "EN",
         TranslateErrorKind::Transport, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // AwaitEvents(1) below needs the count to start from zero in each round. No row raises an
        // over-length event, so that vector can stay as it is.
        successes.clear();
        failures.clear();
        // The same client is used for every row, so each one also shows that the failure before it
        // left the client usable.
        client->Configure(Settings(c.key));
        if (c.queued) fake.QueueReply(*c.queued);
        TranslateRequest request = Question("chào");
        request.target = c.target;
        client->Translate(request);
        AwaitEvents(1);
        ASSERT_EQ(failures.size(), 1u);
        const TranslateError& e = failures[0].error;
        EXPECT_EQ(e.kind, c.kind) << e.message;
        EXPECT_EQ(e.httpStatus, c.httpStatus) << e.message;
        EXPECT_EQ(e.reason, c.reason) << e.message;
        EXPECT_FALSE(e.message.empty());
        // Only an error read from the service's own JSON fills in the service fields, and in these
        // rows its code equals the HTTP status.
        if (c.kind == TranslateErrorKind::Service) {
            EXPECT_EQ(e.serviceCode, c.httpStatus);
            EXPECT_FALSE(e.serviceMessage.empty());
        }
    }
}

TEST_F(TranslationClientTest, TransportFailuresAndTimeOut) {
    TranslationSettings stalling = Settings(kKey);
    // Replaces the fixture's 5 seconds, so the stalled request ends soon and by the client's own
    // limit.
    stalling.timeout = std::chrono::milliseconds(200);
    client->Configure(stalling);
    fake.QueueReply(FakeReply::Act(FakeAction::Stall));
    client->Translate(Question("one"));
    AwaitEvents(1);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].error.kind, TranslateErrorKind::Transport);
    EXPECT_THAT(failures[0].error.message, HasSubstr("timed out"));

    TranslationSettings refused = Settings(kKey);
    refused.baseUrl = "http://127.0.0.1:" + std::to_string(fakes::RefusedPort());
    client->Configure(refused);
    client->Translate(Question("two"));
    // The time-out above is still counted, so two events in total mean one new failure.
    AwaitEvents(2);
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[1].error.kind, TranslateErrorKind::Transport);
}

TEST_F(TranslationClientTest, KeyNeverReachesALogLineOrAnErrorText) {
    // Paths that log: a send, a success, failures of every kind, an over-length refusal, and a
    // service that echoes the key back in its error message.
    fake.QueueReply(FakeTranslationServer::ErrorReply(400, std::string("Bad key ") + kKey + " here",
                                                      "INVALID_ARGUMENT", kKey));
    fake.QueueReply(FakeReply::Act(FakeAction::Garbage));
    fake.QueueReply(FakeReply::Json(200, "not json"));
    // Three of these calls use up the queued replies and one gets the fake's normal answer, which
    // gives three failures and one success.
    for (int i = 0; i < 4; ++i) client->Translate(Question("chào"));
    client->Translate(Question(std::string(400, 'a')));
    client->Translate(Question("\xC3"));
    TranslationSettings badUrl = Settings(kKey);
    // The unclosed bracket makes the address malformed, and the key stands in the host part.
    // Hiding only the key parameter of the query would let it through here.
    badUrl.baseUrl = "http://[" + std::string(kKey);
    client->Configure(badUrl);
    client->Translate(Question("chào"));
    // Seven events: four from the loop, one over-length, one for invalid UTF-8 and one for the bad
    // address.
    AwaitEvents(7);

    ASSERT_FALSE(logs.empty());
    // Proves that an address was logged with its key replaced. Without this, the check below would
    // also pass if no line had ever mentioned the address.
    EXPECT_TRUE(std::any_of(logs.begin(), logs.end(), [](const std::string& l) {
        return l.find("key=REDACTED") != std::string::npos;
    }));
    for (const std::string& line : logs) EXPECT_THAT(line, Not(HasSubstr(kKey)));
    // Three from the queued replies, one for invalid UTF-8 and one for the bad address; the other
    // two events are the success and the over-length refusal.
    ASSERT_EQ(failures.size(), 5u);
    for (const auto& f : failures) {
        EXPECT_THAT(f.error.message, Not(HasSubstr(kKey)));
        EXPECT_THAT(f.error.serviceMessage, Not(HasSubstr(kKey)));
        EXPECT_THAT(f.error.reason, Not(HasSubstr(kKey)));
    }
    // The queued error carries the key in its message and again as its reason, and both must come
    // out replaced while the words around them stay.
    EXPECT_TRUE(std::any_of(failures.begin(), failures.end(), [](const TranslateFailure& f) {
        return f.error.serviceMessage == "Bad key REDACTED here" && f.error.reason == "REDACTED";
    }));
}

TEST_F(TranslationClientTest, OverlappingRequestsEachCarryTheirOwnTag) {
    FakeReply slow = FakeReply::Json(200, R"({"data":{"translations":[{"translatedText":"slow answer"}]}})");
    slow.delay = std::chrono::milliseconds(300);
    fake.QueueReply(slow);
    const TranslateId first = client->Translate(Question("first", 0));
    // Waits until the first request has reached the fake and so taken the slow reply. Otherwise
    // the second request could arrive first and take it.
    ASSERT_TRUE(PollUntil(http, [&] { return fake.Requests().size() == 1; }));
    const TranslateId second = client->Translate(Question("second", 1));
    AwaitEvents(2);
    ASSERT_EQ(successes.size(), 2u);
    // The quick second answer comes first; each keeps its own tag.
    EXPECT_EQ(successes[0].id, second);
    EXPECT_EQ(successes[0].tag, 1);
    EXPECT_EQ(successes[1].id, first);
    EXPECT_EQ(successes[1].tag, 0);
    EXPECT_EQ(successes[1].translations[0].translatedText, "slow answer");
}

TEST_F(TranslationClientTest, CancelUnsubscribeAndDestroyStopEvents) {
    fake.QueueReply(FakeReply::Act(FakeAction::Stall));
    const TranslateId stalled = client->Translate(Question("wait"));
    // The request must be at the server before it is cancelled, so that this tests giving up a
    // request under way and the stall is not left for a later one.
    ASSERT_TRUE(PollUntil(http, [&] { return fake.Requests().size() == 1; }));
    EXPECT_TRUE(client->Cancel(stalled));
    EXPECT_FALSE(client->Cancel(stalled));
    EXPECT_EQ(client->InFlight(), 0u);
    fake.Http().ReleaseStalls();

    // A handler that unsubscribes the next one while the event is raised: the next one is skipped.
    TranslationClient other(Settings(kKey), http);
    int second = 0;
    // Declared ahead and captured by reference, because the first handler is registered before the
    // second one has an id. It is filled in below, before any event is raised.
    SubscriptionId secondId = 0;
    other.OnSuccess([&](const TranslateSuccess&) { other.Unsubscribe(secondId); });
    secondId = other.OnSuccess([&](const TranslateSuccess&) { ++second; });
    other.Translate(Question("hi"));
    // The fixture's vectors do not see events of this client, so the wait watches its number of
    // requests in flight.
    ASSERT_TRUE(PollUntil(http, [&] { return other.InFlight() == 0; }));
    EXPECT_EQ(second, 0);
    // The handler has already removed this id during the event, so removing it again reports
    // false.
    EXPECT_FALSE(other.Unsubscribe(secondId));

    // Destroyed with a request under way: the HTTP client goes on polling, no event comes.
    auto doomed = std::make_unique<TranslationClient>(Settings(kKey), http);
    int doomedEvents = 0;
    doomed->OnSuccess([&](const TranslateSuccess&) { ++doomedEvents; });
    doomed->OnFailure([&](const TranslateFailure&) { ++doomedEvents; });
    doomed->Translate(Question("bye"));
    doomed.reset();
    // Up to 100 ms in all, which gives the answer time to arrive and be handled after its client
    // is gone.
    for (int i = 0; i < 5; ++i) {
        http.Wait(std::chrono::milliseconds(20));
        http.Poll();
    }
    EXPECT_EQ(doomedEvents, 0);
    // Destroying the client must not leave its request behind in the shared HTTP client.
    EXPECT_EQ(http.Pending(), 0u);
    EXPECT_EQ(Events(), 0u);
}

TEST_F(TranslationClientTest, BaseAddressMayEndWithASlash) {
    TranslationSettings s = Settings(kKey);
    // Simply joining address and path would now give "//language/translate/v2"; the recorded path
    // must have a single slash.
    s.baseUrl += "/";
    client->Configure(s);
    client->Translate(Question("chào"));
    AwaitEvents(1);
    EXPECT_EQ(successes.size(), 1u);
    EXPECT_EQ(fake.Requests().at(0).path, "/language/translate/v2");
}

TEST(TranslationSettingsTest, EnvironmentOverridesDefaults) {
    // The environment belongs to the whole process, so both variables are cleared before the
    // defaults are checked, whatever the shell had set, and again at the end for the tests that
    // follow.
    TranslationSettings base;
    base.apiKey = "from-file";
    ::unsetenv("ORU_TRANSLATE_KEY");
    ::unsetenv("ORU_TRANSLATE_URL");
    // With the variable unset, the value passed in is kept.
    EXPECT_EQ(TranslationSettings::FromEnvironment(base).apiKey, "from-file");
    EXPECT_EQ(TranslationSettings::FromEnvironment().baseUrl, "https://translation.googleapis.com");
    EXPECT_EQ(TranslationSettings::FromEnvironment().apiKey, "");
    ::setenv("ORU_TRANSLATE_KEY", "env-key", 1);
    ::setenv("ORU_TRANSLATE_URL", "http://127.0.0.1:9", 1);
    // Now both variables are set, and they win even over the key that base already holds.
    const TranslationSettings s = TranslationSettings::FromEnvironment(base);
    EXPECT_EQ(s.apiKey, "env-key");
    EXPECT_EQ(s.baseUrl, "http://127.0.0.1:9");
    ::unsetenv("ORU_TRANSLATE_KEY");
    ::unsetenv("ORU_TRANSLATE_URL");
}

}  // namespace
}  // namespace oru::cloud
