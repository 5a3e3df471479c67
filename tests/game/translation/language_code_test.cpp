// The speech languages' names and the codes sent for them.
#include "game/translation/language_code.h"

#include <gtest/gtest.h>

namespace oru::game {
namespace {

// Pins ten enum values to their numbers and hyphenated texts, then walks the range from 0 to
// kLanguageCodeCount - 1 to show that the underscore name and the hyphenated text both read back
// to the same value.
TEST(LanguageCode, ValuesNamesAndCodeTexts) {
    struct Case {
        LanguageCode code;
        int value;
        const char* text;
    };
    const Case cases[] = {
        {LanguageCode::en_AU, 0, "en-AU"},  {LanguageCode::en_GB, 2, "en-GB"},
        {LanguageCode::en_US, 3, "en-US"},  {LanguageCode::sv_SE, 12, "sv-SE"},
        {LanguageCode::vi_VN, 14, "vi-VN"}, {LanguageCode::zh_CN, 21, "zh-CN"},
        {LanguageCode::nl_BE, 23, "nl-BE"}, {LanguageCode::el_GR, 26, "el-GR"},
        {LanguageCode::nn_NO, 31, "nn-NO"}, {LanguageCode::uk_UA, 35, "uk-UA"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<int>(c.code), c.value) << c.text;
        EXPECT_EQ(ToLanguageCodeText(c.code), c.text);
    }
    EXPECT_EQ(NameOf(LanguageCode::en_GB), "en_GB");
    // 36 is the number just after uk_UA and -1 lies below en_AU, so both ends of the range must
    // give an empty text.
    EXPECT_EQ(ToLanguageCodeText(static_cast<LanguageCode>(36)), "");
    EXPECT_EQ(ToLanguageCodeText(static_cast<LanguageCode>(-1)), "");
}

TEST(LanguageCode, EveryNameReadsBackToItsValue) {
    for (int i = 0; i < kLanguageCodeCount; ++i) {
        const auto code = static_cast<LanguageCode>(i);
        EXPECT_EQ(LanguageCodeFromName(NameOf(code)), code);
        EXPECT_EQ(LanguageCodeFromName(ToLanguageCodeText(code)), code);
    }
    EXPECT_EQ(LanguageCodeFromName("xx_XX"), std::nullopt);
    // A bare language is not matched to one of its regions, such as en_GB.
    EXPECT_EQ(LanguageCodeFromName("en"), std::nullopt);
}

}  // namespace
}  // namespace oru::game
