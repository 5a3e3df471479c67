// Application facts: device language, data folders, whether we run from the build tree, product name.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace oru {

// The engine's numbering of device languages.
enum class SystemLanguage {
    Afrikaans = 0,
    Arabic = 1,
    Basque = 2,
    Belarusian = 3,
    Bulgarian = 4,
    Catalan = 5,
    Chinese = 6,
    Czech = 7,
    Danish = 8,
    Dutch = 9,
    English = 10,
    Estonian = 11,
    Faroese = 12,
    Finnish = 13,
    French = 14,
    German = 15,
    Greek = 16,
    Hebrew = 17,
    Hungarian = 18,
    Icelandic = 19,
    Indonesian = 20,
    Italian = 21,
    Japanese = 22,
    Korean = 23,
    Latvian = 24,
    Lithuanian = 25,
    Norwegian = 26,
    Polish = 27,
    Portuguese = 28,
    Romanian = 29,
    Russian = 30,
    SerboCroatian = 31,
    Slovak = 32,
    Slovenian = 33,
    Spanish = 34,
    Swedish = 35,
    Thai = 36,
    Turkish = 37,
    Ukrainian = 38,
    Vietnamese = 39,
    ChineseSimplified = 40,
    ChineseTraditional = 41,
    Unknown = 42
};

std::string_view SystemLanguageName(SystemLanguage language);
// From a name ("Vietnamese", any case) or an ISO 639-1 code ("vi", "vi_VN.UTF-8", "zh-TW").
std::optional<SystemLanguage> ParseSystemLanguage(std::string_view text);
// From LC_ALL, LC_MESSAGES, LANG in that order; English when none names a known language
// ("C" and "POSIX" included).
SystemLanguage LanguageFromEnvironment();

struct AppInfo {
    SystemLanguage systemLanguage = SystemLanguage::English;
    std::filesystem::path persistentDataPath;   // saved state: preferences, databases, logs
    std::filesystem::path dataPath;             // the package folder: our resources
    std::filesystem::path streamingAssetsPath;  // files read as plain files at run time
    bool isEditor = false;                      // true when running from a build tree
    std::string productName = "Oru";

    // Facts for this process: the executable's folder decides the package folder and the editor flag;
    // the data folder is $XDG_DATA_HOME/Oru (or ~/.local/share/Oru) unless overridden.
    static AppInfo Detect(const std::filesystem::path& executablePath,
                          std::optional<std::filesystem::path> dataDirOverride,
                          std::optional<SystemLanguage> languageOverride);
};

}  // namespace oru
