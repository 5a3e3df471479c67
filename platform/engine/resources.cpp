// Resource lookup below the package folder.
#include "platform/engine/resources.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace oru {

// Binary mode keeps line endings as they are. An empty file gives an empty string, not null: the
// failed insertion marks buffer, while the checks look at in.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return buffer.str();
}

// Checks the path by its text alone, part by part: "a/../b" is refused even though it would end
// below the root, while a name such as "a..b" passes.
std::optional<std::filesystem::path> Resources::Inside(std::string_view relative) const {
    std::filesystem::path rel(relative);
    if (rel.is_absolute()) return std::nullopt;
    for (const auto& part : rel)
        if (part == "..") return std::nullopt;
    return root_ / rel;
}

std::optional<std::filesystem::path> Resources::Locate(std::string_view path) const {
    namespace fs = std::filesystem;
    auto full = Inside(path);
    if (!full) return std::nullopt;
    std::error_code ec;
    const fs::path dir = full->parent_path();
    // Only the last extension is dropped from a file on disk, while the requested name is kept
    // whole, so "config/a.b" finds "a.b.txt".
    const std::string stem = full->filename().string();
    if (!fs::is_directory(dir, ec)) return std::nullopt;
    std::vector<fs::path> matches;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        if (entry.path().stem().string() == stem) matches.push_back(entry.path());
    }
    if (matches.empty()) return std::nullopt;
    // Directory order is unspecified; sorting makes the choice stable when several extensions
    // share a stem, so Settings.json wins over Settings.txt.
    std::sort(matches.begin(), matches.end());
    return matches.front();
}

std::optional<TextResource> Resources::LoadText(std::string_view path) const {
    auto file = Locate(path);
    if (!file) return std::nullopt;
    auto text = ReadWholeFile(*file);
    if (!text) return std::nullopt;
    return TextResource{file->stem().string(), std::move(*text)};
}

std::vector<TextResource> Resources::LoadAllText(std::string_view folder) const {
    namespace fs = std::filesystem;
    std::vector<TextResource> out;
    auto dir = Inside(folder);
    std::error_code ec;
    // The error_code overload turns a failed lookup into an empty result instead of an exception.
    if (!dir || !fs::is_directory(*dir, ec)) return out;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(*dir, ec))
        if (entry.is_regular_file(ec)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& f : files)
        if (auto text = ReadWholeFile(f)) out.push_back({f.stem().string(), std::move(*text)});
    return out;
}

}  // namespace oru
