// Packaged text resources, found by path without extension ("config/Settings") or all of one folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace oru {

struct TextResource {
    std::string name;  // file name without extension
    std::string text;
};

class Resources {
  public:
    explicit Resources(std::filesystem::path root = {}) : root_(std::move(root)) {}
    const std::filesystem::path& root() const { return root_; }

    // "config/Settings" finds config/Settings.<ext> below the root. Null when there is none or it cannot
    // be read. A path that leaves the root ("../x", absolute) finds nothing.
    std::optional<TextResource> LoadText(std::string_view path) const;
    // Every regular file directly in the folder, sorted by file name; an absent folder gives none.
    std::vector<TextResource> LoadAllText(std::string_view folder) const;
    // The file a resource path names, when there is one.
    std::optional<std::filesystem::path> Locate(std::string_view path) const;

  private:
    std::optional<std::filesystem::path> Inside(std::string_view relative) const;
    std::filesystem::path root_;
};

// Reads a whole file; null when it cannot be opened or read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

}  // namespace oru
