// The speech languages: the voices the speech front asks for, and how their codes are written.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace oru::game {

enum class LanguageCode : int {
    en_AU = 0,
    nl_NL = 1,
    en_GB = 2,
    en_US = 3,
    fr_FR = 4,
    fr_CA = 5,
    de_DE = 6,
    it_IT = 7,
    ja_JP = 8,
    ko_KR = 9,
    pt_BR = 10,
    es_ES = 11,
    sv_SE = 12,
    tr_TR = 13,
    vi_VN = 14,
    af_ZA = 15,
    ar_EG = 16,
    eu_ES = 17,
    bg_BG = 18,
    be_BY = 19,
    ca_ES = 20,
    zh_CN = 21,
    da_DK = 22,
    nl_BE = 23,
    fi_FI = 24,
    et_EE = 25,
    el_GR = 26,
    hu_HU = 27,
    he_IL = 28,
    id_ID = 29,
    is_IS = 30,
    nn_NO = 31,
    pl_PL = 32,
    ru_RU = 33,
    th_TH = 34,
    uk_UA = 35,
};

inline constexpr int kLanguageCodeCount = 36;

// The names in value order, as the enumeration spells them (a drop-down lists these).
inline constexpr std::array<std::string_view, kLanguageCodeCount> kLanguageCodeNames = {
    "en_AU", "nl_NL", "en_GB", "en_US", "fr_FR", "fr_CA", "de_DE", "it_IT", "ja_JP",
    "ko_KR", "pt_BR", "es_ES", "sv_SE", "tr_TR", "vi_VN", "af_ZA", "ar_EG", "eu_ES",
    "bg_BG", "be_BY", "ca_ES", "zh_CN", "da_DK", "nl_BE", "fi_FI", "et_EE", "el_GR",
    "hu_HU", "he_IL", "id_ID", "is_IS", "nn_NO", "pl_PL", "ru_RU", "th_TH", "uk_UA",
};

// The enumeration's own name ("en_GB"); empty for a value outside the enumeration.
constexpr std::string_view NameOf(LanguageCode code) {
    const int value = static_cast<int>(code);
    if (value < 0 || value >= kLanguageCodeCount) return {};
    return kLanguageCodeNames[static_cast<std::size_t>(value)];
}

// The code the speech service expects: the name with "_" sent as "-" ("en-GB").
inline std::string ToLanguageCodeText(LanguageCode code) {
    std::string text(NameOf(code));
    for (char& c : text)
        if (c == '_') c = '-';
    return text;
}

// The value whose name (with "_" or "-") is the given text, if any.
inline std::optional<LanguageCode> LanguageCodeFromName(std::string_view name) {
    for (int i = 0; i < kLanguageCodeCount; ++i) {
        const std::string_view known = kLanguageCodeNames[static_cast<std::size_t>(i)];
        if (known.size() != name.size()) continue;
        bool same = true;
        for (std::size_t k = 0; k < known.size() && same; ++k)
            same = known[k] == name[k] || (known[k] == '_' && name[k] == '-');
        if (same) return static_cast<LanguageCode>(i);
    }
    return std::nullopt;
}

}  // namespace oru::game
