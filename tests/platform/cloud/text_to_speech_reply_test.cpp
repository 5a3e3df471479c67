// Reading the speech service's replies and their base64 audio: the shapes the service sends and the
// ones that must be refused.
#include "platform/cloud/text_to_speech_reply.h"

#include <gtest/gtest.h>

#include "platform/cloud/base64.h"

namespace oru::cloud {
namespace {

// Feeds fixed texts to the base64 decoder and the voice list parser and checks what they return,
// with no server and no state shared between the tests. The decoder gives either bytes or an empty
// optional. The parser gives voices or an error, and a refused reply must leave the voice list
// empty, even if only one entry was wrong.
TEST(Base64Test, DecodesPaddedTextAndRefusesTheRest) {
    const struct {
        const char* text;
        std::optional<std::string> bytes;
    } cases[] = {
        {"", std::string()},
        {"TWFu", std::string("Man")},
        {"TWE=", std::string("Ma")},
        {"TQ==", std::string("M")},
        {"TWFu\nTWE=", std::string("ManMa")},  // wrapped lines
        {"TWE", std::nullopt},                 // no padding
        {"TQ=a", std::nullopt},
        {"T===", std::nullopt},
        {"TQ==TWFu", std::nullopt},  // padding inside
        {"TW-u", std::nullopt},      // the URL alphabet is not ours
    };
    for (const auto& c : cases) {
        const auto out = DecodeBase64(c.text);
        // Must stop the test on a mismatch, because the comparison below dereferences the expected
        // bytes whenever decoding succeeded.
        ASSERT_EQ(out.has_value(), c.bytes.has_value()) << c.text;
        if (out) {
            EXPECT_EQ(std::string(out->begin(), out->end()), *c.bytes) << c.text;
        }
    }
    // 256 bytes are 85 groups of three and one left over, so the round trip also covers '=='
    // padding. The values 249 and 252 each open a group and give '+' and '/'.
    const std::vector<std::uint8_t> all = [] {
        std::vector<std::uint8_t> v;
        for (int i = 0; i < 256; ++i) v.push_back(static_cast<std::uint8_t>(i));
        return v;
    }();
    EXPECT_EQ(DecodeBase64(EncodeBase64(all)), all);
}

TEST(TextToSpeechReplyTest, ReadsVoicesAndRefusesWrongShapes) {
    const ParsedVoices ok = ParseVoicesReply(
        200,
        R"({"voices":[{"languageCodes":["cmn-CN","zh-CN"],"name":"A","ssmlGender":"NEUTRAL",)"
        R"("naturalSampleRateHertz":24000},{"name":"B","ssmlGender":2},{"name":"C","ssmlGender":"NEW"}]})");
    ASSERT_FALSE(ok.error) << ok.error->message;
    ASSERT_EQ(ok.voices.size(), 3u);
    EXPECT_EQ(ok.voices[0].languageCodes, (std::vector<std::string>{"cmn-CN", "zh-CN"}));
    EXPECT_EQ(ok.voices[0].ssmlGender, SsmlVoiceGender::NEUTRAL);
    // A gender may come as a number as well as a name: 2 reads as FEMALE.
    EXPECT_EQ(ok.voices[1].ssmlGender, SsmlVoiceGender::FEMALE);
    // An unknown gender name becomes unspecified instead of failing the whole list.
    EXPECT_EQ(ok.voices[2].ssmlGender, SsmlVoiceGender::SSML_VOICE_GENDER_UNSPECIFIED);
    EXPECT_TRUE(ParseVoicesReply(200, "{}").voices.empty());
    EXPECT_FALSE(ParseVoicesReply(200, "{}").error);

    // Each text is wrong in one way: the root type, the syntax, the list, an entry, or the type or
    // range of one field.
    for (const char* bad :
         {"[]", "nope", R"({"voices":{}})", R"({"voices":[1]})", R"({"voices":[{"name":3}]})",
          R"({"voices":[{"languageCodes":"en"}]})", R"({"voices":[{"naturalSampleRateHertz":-1}]})"}) {
        const ParsedVoices r = ParseVoicesReply(200, bad);
        EXPECT_TRUE(r.error) << bad;
        EXPECT_TRUE(r.voices.empty()) << bad;
    }
    const ParsedVoices denied =
        ParseVoicesReply(403, R"({"error":{"code":403,"message":"denied","status":"PERMISSION_DENIED"}})");
    ASSERT_TRUE(denied.error);
    EXPECT_EQ(denied.error->kind, SpeechErrorKind::Service);
    EXPECT_EQ(denied.error->message, "speech service error (HTTP 403, PERMISSION_DENIED): denied");
}

}  // namespace
}  // namespace oru::cloud
