// Detection of the application facts from the environment and the executable's place.
#include "platform/engine/app_info.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <utility>

namespace oru {
namespace {

// Works out the facts an application needs at startup: its language, its resource folders and
// where it may keep data. Detect gathers them, letting explicit overrides win over environment
// variables and those over built-in fallbacks. The language comes from locale variables, whose
// text is matched first against this table of names and then, cut down to its language part,
// against the table of codes. This table is indexed by the numeric value of SystemLanguage in both
// directions, so its order must follow the enum.
constexpr std::array<std::string_view, 43> kNames = {"Afrikaans",
                                                     "Arabic",
                                                     "Basque",
                                                     "Belarusian",
                                                     "Bulgarian",
                                                     "Catalan",
                                                     "Chinese",
                                                     "Czech",
                                                     "Danish",
                                                     "Dutch",
                                                     "English",
                                                     "Estonian",
                                                     "Faroese",
                                                     "Finnish",
                                                     "French",
                                                     "German",
                                                     "Greek",
                                                     "Hebrew",
                                                     "Hungarian",
                                                     "Icelandic",
                                                     "Indonesian",
                                                     "Italian",
                                                     "Japanese",
                                                     "Korean",
                                                     "Latvian",
                                                     "Lithuanian",
                                                     "Norwegian",
                                                     "Polish",
                                                     "Portuguese",
                                                     "Romanian",
                                                     "Russian",
                                                     "SerboCroatian",
                                                     "Slovak",
                                                     "Slovenian",
                                                     "Spanish",
                                                     "Swedish",
                                                     "Thai",
                                                     "Turkish",
                                                     "Ukrainian",
                                                     "Vietnamese",
                                                     "ChineseSimplified",
                                                     "ChineseTraditional",
                                                     "Unknown"};

// Compared with text already in lower case, so codes here must be lower case too. Several codes
// may share a language: "no", "nb" and "nn" all give Norwegian, and the older "iw" and "in" stand
// beside "he" and "id".
constexpr std::pair<std::string_view, SystemLanguage> kCodes[] = {
    {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},
    {"eu", SystemLanguage::Basque},        {"be", SystemLanguage::Belarusian},
    {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
    {"zh", SystemLanguage::Chinese},       {"cs", SystemLanguage::Czech},
    {"da", SystemLanguage::Danish},        {"nl", SystemLanguage::Dutch},
    {"en", SystemLanguage::English},       {"et", SystemLanguage::Estonian},
    {"fo", SystemLanguage::Faroese},       {"fi", SystemLanguage::Finnish},
    {"fr", SystemLanguage::French},        {"de", SystemLanguage::German},
    {"el", SystemLanguage::Greek},         {"he", SystemLanguage::Hebrew},
    {"iw", SystemLanguage::Hebrew},        {"hu", SystemLanguage::Hungarian},
    {"is", SystemLanguage::Icelandic},     {"id", SystemLanguage::Indonesian},
    {"in", SystemLanguage::Indonesian},    {"it", SystemLanguage::Italian},
    {"ja", SystemLanguage::Japanese},      {"ko", SystemLanguage::Korean},
    {"lv", SystemLanguage::Latvian},       {"lt", SystemLanguage::Lithuanian},
    {"no", SystemLanguage::Norwegian},     {"nb", SystemLanguage::Norwegian},
    {"nn", SystemLanguage::Norwegian},     {"pl", SystemLanguage::Polish},
    {"pt", SystemLanguage::Portuguese},    {"ro", SystemLanguage::Romanian},
    {"ru", SystemLanguage::Russian},       {"sh", SystemLanguage::SerboCroatian},
    {"sr", SystemLanguage::SerboCroatian}, {"hr", SystemLanguage::SerboCroatian},
    {"bs", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},
    {"sl", SystemLanguage::Slovenian},     {"es", SystemLanguage::Spanish},
    {"sv", SystemLanguage::Swedish},       {"th", SystemLanguage::Thai},
    {"tr", SystemLanguage::Turkish},       {"uk", SystemLanguage::Ukrainian},
    {"vi", SystemLanguage::Vietnamese},
};

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// a plain char can hold for non-ASCII bytes.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

std::string_view SystemLanguageName(SystemLanguage language) {
    auto i = static_cast<std::size_t>(language);
    // A value outside the table, including a negative one that turns into a huge index, reads as
    // "Unknown".
    return i < kNames.size() ? kNames[i] : "Unknown";
}

std::optional<SystemLanguage> ParseSystemLanguage(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const std::string lower = Lower(text);
    // A full name in any letter case wins before the text is treated as a locale. The text
    // "unknown" matches as well and yields SystemLanguage::Unknown, not an empty result.
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (Lower(kNames[i]) == lower) return static_cast<SystemLanguage>(i);
    // A locale: language[_TERRITORY][.codeset][@modifier]
    std::string lang = lower.substr(0, lower.find_first_of("_-.@"));
    // "pt_BR.UTF-8" becomes "pt_br.utf-8", then lang "pt" and rest "br.utf-8". The size check
    // covers text without a separator, such as "pt", where substr would start past the end and
    // throw.
    std::string rest = lower.size() > lang.size() ? lower.substr(lang.size() + 1) : "";
    if (lang == "zh") {
        // rfind(x, 0) == 0 tests for a prefix, so whatever follows the territory or script does no
        // harm: "zh_TW.UTF-8" leaves "tw.utf-8" and "zh-Hant-HK" leaves "hant-hk", both
        // Traditional. A bare "zh" or another territory ends as plain Chinese.
        if (rest.rfind("tw", 0) == 0 || rest.rfind("hk", 0) == 0 || rest.rfind("hant", 0) == 0)
            return SystemLanguage::ChineseTraditional;
        if (rest.rfind("cn", 0) == 0 || rest.rfind("sg", 0) == 0 || rest.rfind("hans", 0) == 0)
            return SystemLanguage::ChineseSimplified;
        return SystemLanguage::Chinese;
    }
    for (const auto& [code, value] : kCodes)
        if (code == lang) return value;
    return std::nullopt;
}

SystemLanguage LanguageFromEnvironment() {
    // Listed in POSIX order of precedence. The first variable that is set and not empty decides
    // alone: with LC_ALL "xx_XX" and LANG "de_DE" the result is Unknown, not German.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v) continue;
        std::string_view value(v);
        // Has to come before the parse, which knows no language "c" and would turn "C" or
        // "C.UTF-8" into Unknown.
        if (value == "C" || value == "POSIX" || value.rfind("C.", 0) == 0) return SystemLanguage::English;
        if (auto lang = ParseSystemLanguage(value)) return *lang;
        return SystemLanguage::Unknown;
    }
    // No locale set at all means English, unlike a locale that is set but not recognised.
    return SystemLanguage::English;
}

AppInfo AppInfo::Detect(const std::filesystem::path& executablePath,
                        std::optional<std::filesystem::path> dataDirOverride,
                        std::optional<SystemLanguage> languageOverride) {
    namespace fs = std::filesystem;
    AppInfo info;
    std::error_code ec;
    // Resolves symbolic links, so the folders below are sought beside the real executable and not
    // beside a link to it. If that fails, the path is used as given.
    fs::path exe = fs::weakly_canonical(executablePath, ec);
    if (ec) exe = executablePath;
    const fs::path dir = exe.parent_path();

    // A marker beside the executable tells a build tree from an installed copy. With the error
    // code passed in, a failed lookup counts as absent instead of throwing.
    info.isEditor = fs::exists(dir / "oru-build-tree", ec);
    // ORU_RESOURCES is taken without checking that it exists. Next comes a "resources" folder
    // beside the executable, and last the installed layout: /usr/bin/oru leads to
    // /usr/share/oru/resources.
    if (const char* res = std::getenv("ORU_RESOURCES"); res && *res) {
        info.dataPath = res;
    } else if (fs::exists(dir / "resources", ec)) {
        info.dataPath = dir / "resources";
    } else {
        info.dataPath = dir.parent_path() / "share" / "oru" / "resources";
    }
    // Derived after the choice above, so it follows whichever resource folder was picked.
    info.streamingAssetsPath = info.dataPath / "StreamingAssets";

    // An override is used exactly as given, while the other branches append their own folder:
    // XDG_DATA_HOME "/data" gives "/data/Oru". The path is only computed here; no folder is
    // created.
    if (dataDirOverride) {
        info.persistentDataPath = *dataDirOverride;
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        info.persistentDataPath = fs::path(xdg) / "Oru";
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        info.persistentDataPath = fs::path(home) / ".local" / "share" / "Oru";
    } else {
        // Last resort when neither variable is set; data kept in the temporary folder may not
        // outlast a restart.
        info.persistentDataPath = fs::temp_directory_path(ec) / "Oru";
    }
    // The locale variables are read only when no override is given.
    info.systemLanguage = languageOverride ? *languageOverride : LanguageFromEnvironment();
    return info;
}

}  // namespace oru
