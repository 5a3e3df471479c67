// The game's settings: service addresses, keys and switches, from the environment and a settings file.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace oru {

// A setting "translate.key" is read from the environment variable ORU_TRANSLATE_KEY first, then from
// the settings file ("translate.key = ..." lines; '#' starts a comment), then the caller's default.
// Values are never logged by this class.
class Settings {
  public:
    Settings() = default;
    // Reads the file when it exists; a line that is not "name = value" is skipped with a warning, and a
    // file that holds a key (a name ending in key, token, secret or password) and that others may read
    // gets one warning (never the value).
    static Settings Load(const std::filesystem::path& file);

    std::optional<std::string> Find(std::string_view name) const;
    std::string Get(std::string_view name, std::string_view defaultValue = "") const;
    int GetInt(std::string_view name, int defaultValue) const;
    double GetDouble(std::string_view name, double defaultValue) const;
    bool GetBool(std::string_view name, bool defaultValue) const;
    void Set(std::string_view name, std::string_view value) { values_[std::string(name)] = value; }
    // ORU_TRANSLATE_KEY for "translate.key".
    static std::string EnvironmentName(std::string_view name);
    // Off by default in tests: the environment of the machine must not leak into them.
    void SetUseEnvironment(bool on) { useEnvironment_ = on; }

  private:
    std::map<std::string, std::string, std::less<>> values_;
    bool useEnvironment_ = true;
};

}  // namespace oru
