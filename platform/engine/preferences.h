// Key-value preferences (integers, floats, strings) kept in one file in the persistent data folder.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace oru {

class Preferences {
  public:
    // An empty path keeps everything in memory.
    explicit Preferences(std::filesystem::path file = {});

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    // A key of another type reads as the default.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the file atomically when anything changed since the last save. False (with a warning
    // line) when the file could not be written; the values stay in memory.
    bool Save();
    bool IsDirty() const { return dirty_; }
    const std::filesystem::path& file() const { return file_; }
    // For tests: runs before the rename of a save, and may answer false to stop it there.
    void SetBeforeRenameHook(std::function<bool()> hook) { beforeRename_ = std::move(hook); }

    // The file format, exposed for tests and tools.
    static std::string Serialize(
        const std::map<std::string, std::variant<int, float, std::string>, std::less<>>& values);

  private:
    // Loading, value by value: an unreadable value is left out with a warning and the file as found is
    // copied aside; a file that is no preferences document (or is huge) is moved aside; a file that
    // cannot be opened is left alone and never written.
    void Load();
    void SetAside(const std::string& why);
    void LeaveUnread(const std::string& why);
    using Value = std::variant<int, float, std::string>;
    std::filesystem::path file_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
    std::function<bool()> beforeRename_;
};

}  // namespace oru
