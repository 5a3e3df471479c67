// Reading the translate method's answers: translations, the service's error body, and garbage.
#include "platform/cloud/translation_reply.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace oru::cloud {
namespace {

using ::testing::HasSubstr;

// Feeds ParseTranslateReply a status and a literal body, with no network, and checks the one
// struct it returns. On success error is empty and translations keeps the order of the body; on
// failure error holds a kind, the HTTP status and a message. The three tests take those outcomes
// in turn: a good list, the service's own error object, and a table of bodies that are neither.
TEST(TranslateReplyTest, ReadsTranslationsInOrder) {
    const ParsedTranslateReply r = ParseTranslateReply(
        200, R"({"data":{"translations":[{"translatedText":"","detectedSourceLanguage":"vi"},
                                         {"translatedText":"Hello","model":"nmt"}]}})");
    // The streamed message is evaluated only when the assertion fails, that is when error is set,
    // so the dereference never meets an empty error.
    ASSERT_FALSE(r.error) << r.error->message;
    ASSERT_EQ(r.translations.size(), 2u);
    // An empty translation is a valid entry and keeps its slot; dropping it would move "Hello" to
    // index 0 and pair it with the wrong source text.
    EXPECT_EQ(r.translations[0].translatedText, "");
    EXPECT_EQ(r.translations[0].detectedSourceLanguage, "vi");
    EXPECT_EQ(r.translations[1].translatedText, "Hello");
    EXPECT_EQ(r.translations[1].model, "nmt");
    // An empty list under 200 is a success, while a missing list, {"data":{}} in the last test, is
    // a BadReply.
    EXPECT_FALSE(ParseTranslateReply(200, R"({"data":{"translations":[]}})").error);
}

TEST(TranslateReplyTest, ServiceErrorBodyGivesCodeStatusReasonAndMessage) {
    const ParsedTranslateReply r = ParseTranslateReply(400, R"({"error":{"code":400,
        "message":"API key not valid. Please pass a valid API key.",
        "errors":[{"message":"API key not valid. Please pass a valid API key.","domain":"global","reason":"badRequest"}],
        "status":"INVALID_ARGUMENT",
        "details":[{"@type":"type.googleapis.com/google.rpc.ErrorInfo","reason":"API_KEY_INVALID"}]}})");
    ASSERT_TRUE(r.error);
    EXPECT_EQ(r.error->kind, TranslateErrorKind::Service);
    EXPECT_EQ(r.error->httpStatus, 400);
    EXPECT_EQ(r.error->serviceCode, 400);
    EXPECT_EQ(r.error->serviceStatus, "INVALID_ARGUMENT");
    // The body carries two reasons, badRequest under errors and API_KEY_INVALID under details; the
    // one in details wins.
    EXPECT_EQ(r.error->reason, "API_KEY_INVALID");
    EXPECT_EQ(r.error->serviceMessage, "API key not valid. Please pass a valid API key.");
    EXPECT_THAT(r.error->message, HasSubstr("API key not valid"));
    EXPECT_THAT(r.error->message, HasSubstr("400"));

    // With no details in the body, reason falls back to the entry under errors.
    const ParsedTranslateReply quota =
        ParseTranslateReply(403, R"({"error":{"code":403,"message":"User Rate Limit Exceeded",
                 "errors":[{"message":"User Rate Limit Exceeded","domain":"usageLimits","reason":"userRateLimitExceeded"}]}})");
    ASSERT_TRUE(quota.error);
    EXPECT_EQ(quota.error->reason, "userRateLimitExceeded");

    // An error body wins even under a 2xx status.
    const ParsedTranslateReply odd =
        ParseTranslateReply(200, R"({"error":{"code":500,"message":"Backend Error"}})");
    ASSERT_TRUE(odd.error);
    EXPECT_EQ(odd.error->kind, TranslateErrorKind::Service);
    // The 500 can only come from the body, since the HTTP status passed in was 200.
    EXPECT_EQ(odd.error->serviceCode, 500);
}

TEST(TranslateReplyTest, EverythingElseIsAFailureNotACrash) {
    struct Case {
        long status;
        std::string body;
        TranslateErrorKind kind;
    };
    // A non-2xx status decides before the shape of the data does, so 404 with a well-formed list
    // is still HttpStatus. Under 200 one bad entry fails the whole reply, even for a wrongly typed
    // optional model. The lone \xC3 is a lead byte without its continuation, and the 100000 open
    // brackets would exhaust the stack of a parser that recurses without a depth limit.
    for (const Case& c : {
             Case{502, "<html>Bad Gateway</html>", TranslateErrorKind::HttpStatus},
             Case{500, "", TranslateErrorKind::HttpStatus},
             Case{404, R"({"data":{"translations":[]}})", TranslateErrorKind::HttpStatus},
             Case{200, "", TranslateErrorKind::BadReply},
             Case{200, "\x16\x03\x01 garbage", TranslateErrorKind::BadReply},
             Case{200, "[1,2]", TranslateErrorKind::BadReply},
             Case{200, R"({"data":{"translations":[{"translatedText":"a"})", TranslateErrorKind::BadReply},
             Case{200, R"({"data":{}})", TranslateErrorKind::BadReply},
             Case{200, R"({"data":[]})", TranslateErrorKind::BadReply},
             Case{200, R"({"data":{"translations":{"translatedText":"a"}}})", TranslateErrorKind::BadReply},
             Case{200, R"({"data":{"translations":["a"]}})", TranslateErrorKind::BadReply},
             Case{200, R"({"data":{"translations":[{"text":"a"}]}})", TranslateErrorKind::BadReply},
             Case{200, R"({"data":{"translations":[{"translatedText":7}]}})", TranslateErrorKind::BadReply},
             Case{200, R"({"data":{"translations":[{"translatedText":"a","model":1}]}})",
                  TranslateErrorKind::BadReply},
             Case{200, "{\"data\":{\"translations\":[{\"translatedText\":\"\xC3\"}]}}",
                  TranslateErrorKind::BadReply},
             Case{200, std::string(100000, '['), TranslateErrorKind::BadReply},
         }) {
        const ParsedTranslateReply r = ParseTranslateReply(c.status, c.body);
        // Cutting the body to 60 bytes keeps the bracket row from flooding the output.
        ASSERT_TRUE(r.error) << c.status << " " << c.body.substr(0, 60);
        EXPECT_EQ(r.error->kind, c.kind) << c.body.substr(0, 60);
        EXPECT_EQ(r.error->httpStatus, c.status);
        EXPECT_FALSE(r.error->message.empty());
        EXPECT_TRUE(r.translations.empty());
    }
}

}  // namespace
}  // namespace oru::cloud
