// Settings lookup: environment first, then the file.
#include "platform/engine/settings.h"

#include <sys/stat.h>

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <fstream>

#include "platform/engine/log.h"

namespace oru {
namespace {
// The casts matter: isspace is undefined for a negative char, which bytes above 127 can be. A text
// of blanks only gives an empty string.
std::string Trim(std::string_view s) {
    std::size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return std::string(s.substr(a, b - a));
}

// "translate.key", "speech.apikey", "watson.token": a name whose last part names a secret.
bool IsSecretName(std::string_view name) {
    std::string last;
    // Takes the part after the last dot, or the whole name when there is none. The words below
    // match anywhere in that part, so "speech.apikey" counts through "key", while "token.count"
    // does not.
    for (char c : name.substr(name.rfind('.') == std::string_view::npos ? 0 : name.rfind('.') + 1))
        last += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* word : {"key", "token", "secret", "password"})
        if (last.find(word) != std::string::npos) return true;
    return false;
}
}  // namespace

Settings Settings::Load(const std::filesystem::path& file) {
    Settings s;
    std::ifstream in(file);
    // A file that cannot be opened gives empty settings without a warning, so lookups fall to the
    // environment and the defaults.
    if (!in) return s;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::string t = Trim(line);
        // '#' marks a comment only as the first character after trimming; later in a line it stays
        // part of the value.
        if (t.empty() || t[0] == '#') continue;
        // Splits at the first '=', so "query = a=b" stores "a=b".
        auto eq = t.find('=');
        if (eq == std::string::npos || Trim(t.substr(0, eq)).empty()) {
            Log::WarningF("Settings file {} line {}: not \"name = value\", skipped", file.string(), number);
            continue;
        }
        // A repeated name keeps its last value. "name =" stores an empty string, which Find
        // returns as a found value.
        s.values_[Trim(t.substr(0, eq))] = Trim(t.substr(eq + 1));
    }
    struct stat st {};
    // Either read bit is enough: mode 640 or 604 sets this, 600 does not. A failed stat counts as
    // not readable by others.
    const bool othersRead = ::stat(file.c_str(), &st) == 0 && (st.st_mode & (S_IRGRP | S_IROTH)) != 0;
    if (othersRead) {
        for (const auto& [name, value] : s.values_) {
            if (value.empty() || !IsSecretName(name)) continue;
            Log::WarningF(
                "Settings file {} holds a key and can be read by other users; make it yours only "
                "(chmod 600 {})",
                file.string(), file.string());
            // One secret is enough for the warning, so the file is reported once however many it
            // holds.
            break;
        }
    }
    return s;
}

// Every character that is not alphanumeric becomes '_', so "a.b" and "a_b" share the variable
// ORU_A_B.
std::string Settings::EnvironmentName(std::string_view name) {
    std::string out = "ORU_";
    for (char c : name)
        out += std::isalnum(static_cast<unsigned char>(c))
                   ? static_cast<char>(std::toupper(static_cast<unsigned char>(c)))
                   : '_';
    return out;
}

// An environment variable that is set but empty counts as unset and lets the file's value through.
std::optional<std::string> Settings::Find(std::string_view name) const {
    if (useEnvironment_)
        if (const char* v = std::getenv(EnvironmentName(name).c_str()); v && *v) return std::string(v);
    if (auto it = values_.find(name); it != values_.end()) return it->second;
    return std::nullopt;
}

std::string Settings::Get(std::string_view name, std::string_view defaultValue) const {
    auto v = Find(name);
    return v ? *v : std::string(defaultValue);
}

int Settings::GetInt(std::string_view name, int defaultValue) const {
    auto v = Find(name);
    if (!v) return defaultValue;
    int out = defaultValue;
    // The whole value must be a number: from_chars accepts neither leading blanks nor '+', and
    // "12px" stops early, so these give the default, as does a number too large for int.
    auto r = std::from_chars(v->data(), v->data() + v->size(), out);
    return r.ec == std::errc() && r.ptr == v->data() + v->size() ? out : defaultValue;
}

double Settings::GetDouble(std::string_view name, double defaultValue) const {
    auto v = Find(name);
    if (!v) return defaultValue;
    char* end = nullptr;
    double d = std::strtod(v->c_str(), &end);
    // The end pointer must have moved and must stand at the terminator, so an empty value and
    // "2.5x" both give the default.
    return end && *end == '\0' && end != v->c_str() ? d : defaultValue;
}

bool Settings::GetBool(std::string_view name, bool defaultValue) const {
    auto v = Find(name);
    if (!v) return defaultValue;
    std::string l;
    // Case is folded first, so "Yes" and "ON" match; a word in neither list gives the default
    // rather than false.
    for (char c : *v) l += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (l == "1" || l == "true" || l == "yes" || l == "on") return true;
    if (l == "0" || l == "false" || l == "no" || l == "off") return false;
    return defaultValue;
}

}  // namespace oru
