// Preferences stored as a small JSON document; a broken file or value is kept aside, never overwritten.
#include "platform/engine/preferences.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/engine/atomic_file.h"
#include "platform/engine/log.h"

namespace oru {
namespace {
// Loads typed values from a JSON file into a map, serves reads and writes from that map, and
// writes the whole map back on Save. Loading runs in the constructor and sorts problems by how
// much can be rescued: single entries, the whole document, or nothing at all. Two members steer
// what Save does: dirty_ says there is something to write, and an empty file_ means memory only.
// Each load path that must protect the file on disk does so by clearing file_.
constexpr const char* kFormat = "oru-preferences";
// Far beyond any real preferences file: a bigger one is set aside without being read.
constexpr std::uintmax_t kMaxFileBytes = 16u * 1024 * 1024;

using StoredValue = std::variant<int, float, std::string>;

// One stored entry ({"type": ..., "value": ...}), or why it cannot be taken as what it says it is.
std::optional<StoredValue> ReadEntry(const nlohmann::json& entry, std::string& why) {
    const auto type = entry.is_object() ? entry.find("type") : entry.end();
    const auto value = entry.is_object() ? entry.find("value") : entry.end();
    // The object test comes first, so the iterators are dereferenced only after both members are
    // known to exist.
    if (!entry.is_object() || type == entry.end() || !type->is_string() || value == entry.end()) {
        why = "not a typed value";
        return std::nullopt;
    }
    const auto& name = type->get_ref<const std::string&>();
    if (name == "int") {
        // An integer that does not fit is unreadable, never a wrapped or clamped number.
        if (value->is_number_unsigned()) {
            // The parser stores non-negative integers as unsigned and negative ones as signed,
            // hence two range checks. 3000000000 fails this one and falls through to "integer out
            // of range".
            if (value->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
                return static_cast<int>(value->get<std::uint64_t>());
        } else if (value->is_number_integer()) {
            const auto i = value->get<std::int64_t>();
            if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max())
                return static_cast<int>(i);
        } else {
            why = "not an integer";
            return std::nullopt;
        }
        why = "integer out of range";
        return std::nullopt;
    }
    if (name == "float") {
        // Integers count as numbers here, so a float entry holding 2 loads as 2.0f.
        if (!value->is_number()) {
            why = "not a number";
            return std::nullopt;
        }
        const double d = value->get<double>();
        // The range is checked while the value is still a double, because converting one beyond
        // float's range is undefined; 1e39 is refused here.
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
            why = "number out of range";
            return std::nullopt;
        }
        return static_cast<float>(d);
    }
    if (name == "string") {
        if (!value->is_string()) {
            why = "not a string";
            return std::nullopt;
        }
        return value->get<std::string>();
    }
    why = "unknown value type";
    return std::nullopt;
}

// The whole file, or false with the reason in error.
bool ReadWhole(const std::filesystem::path& file, std::string& out, std::string& error) {
    // Close-on-exec keeps the descriptor from leaking into a child process that runs another
    // program.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            // A signal interrupted the read before any data arrived, so it is tried again and not
            // reported as a failure.
            if (errno == EINTR) continue;
            error = std::strerror(errno);
            ::close(fd);
            return false;
        }
        out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

}  // namespace

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) {
    if (!file_.empty()) Load();
}

void Preferences::Load() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(file_, ec);
    // A missing file is an ordinary first run: the map stays empty and file_ stays set, so the
    // first save creates it. This is tested before ec because a missing file may also set an error
    // there.
    if (status.type() == fs::file_type::not_found) return;
    if (ec) return LeaveUnread(ec.message());
    // Checked before opening, since reading something like a FIFO could block.
    if (!fs::is_regular_file(status)) return LeaveUnread("it is not a regular file");
    // If the size cannot be read, loading goes on, and the length check after reading still
    // applies.
    if (const auto size = fs::file_size(file_, ec); !ec && size > kMaxFileBytes)
        return SetAside(std::to_string(size) + " bytes, far more than any preferences file");
    std::string text, error;
    if (!ReadWhole(file_, text, error)) return LeaveUnread(error);
    if (text.size() > kMaxFileBytes) return SetAside("it grew past its size limit while being read");

    // With exceptions turned off, a syntax error gives a discarded value, which the next line
    // tests.
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) return SetAside("not a JSON document");
    const auto values = doc.is_object() ? doc.find("values") : doc.end();
    if (!doc.is_object() || doc.value("format", "") != kFormat || values == doc.end() || !values->is_object())
        return SetAside("not a preferences document");

    // One bad value costs that value only: the others (the player's unlocks among them) load.
    std::size_t unreadable = 0;
    for (const auto& [key, entry] : values->items()) {
        std::string why;
        if (auto v = ReadEntry(entry, why)) {
            values_.insert_or_assign(key, std::move(*v));
        } else {
            ++unreadable;
            Log::WarningF("Preferences value \"{}\" in {} could not be read ({}); left out", key,
                          file_.string(), why);
        }
    }
    // With every entry readable, dirty_ stays false and a Save without changes leaves the file
    // untouched.
    if (unreadable == 0) return;
    // The file as found is kept for whoever wants to look; the next save writes the readable values.
    const fs::path aside = BrokenCopyPath(file_);
    // A copy and not a move, so the original stays in place until a save replaces it.
    fs::copy_file(file_, aside, ec);
    if (ec) {
        Log::WarningF(
            "Preferences file {} could not be copied aside ({}); it is left as it is and nothing "
            "of this run is saved to it",
            file_.string(), ec.message());
        // Without a copy aside, a save would destroy the unreadable entries, so this run keeps its
        // values in memory.
        file_.clear();
        return;
    }
    fs::permissions(aside, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, ec);
    Log::WarningF("Preferences file {} held {} unreadable value(s); the file as it was is kept as {}",
                  file_.string(), unreadable, aside.string());
    // Makes the next Save write the readable values even if nothing is set in the meantime.
    dirty_ = true;
}

// Moves the file out of the way. After a successful move file_ still names the old path, so the
// next save starts a fresh file there.
void Preferences::SetAside(const std::string& why) {
    std::error_code ec;
    const std::filesystem::path aside = BrokenCopyPath(file_);
    std::filesystem::rename(file_, aside, ec);
    Log::WarningF("Preferences file {} could not be read ({}); kept aside as {}", file_.string(), why,
                  ec ? std::string("(could not move it: ") + ec.message() + ")" : aside.string());
    if (ec) file_.clear();  // never overwrite a file we could not read or move
}

void Preferences::LeaveUnread(const std::string& why) {
    Log::WarningF(
        "Preferences file {} cannot be opened ({}); it is left as it is and nothing of this run "
        "is saved to it",
        file_.string(), why);
    // From here on Save answers true without writing.
    file_.clear();
}

// Stores a type name beside each value, because JSON alone would not tell a float 2 from an int 2
// when read back.
std::string Preferences::Serialize(const std::map<std::string, Value, std::less<>>& values) {
    nlohmann::json doc;
    doc["format"] = kFormat;
    doc["version"] = 1;
    // Created as an object explicitly, so an empty map writes {} and not null, which Load would
    // reject.
    auto& out = doc["values"] = nlohmann::json::object();
    for (const auto& [key, value] : values) {
        if (const int* i = std::get_if<int>(&value))
            out[key] = {{"type", "int"}, {"value", *i}};
        else if (const float* f = std::get_if<float>(&value))
            out[key] = {{"type", "float"}, {"value", *f}};
        else
            out[key] = {{"type", "string"}, {"value", std::get<std::string>(value)}};
    }
    // Strings may hold invalid UTF-8 (the game stores what it is given): replace rather than throw.
    return doc.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

bool Preferences::Save() {
    if (!dirty_) return true;
    // With no file there is nothing to write, and this counts as a successful save.
    if (file_.empty()) {
        dirty_ = false;
        return true;
    }
    const Status written = AtomicWriteFile(file_, Serialize(values_), beforeRename_);
    if (!written) {
        // dirty_ stays set, so the next Save tries again.
        Log::WarningF("Preferences not saved: {}", written.Message());
        return false;
    }
    dirty_ = false;
    return true;
}

// Marks the store dirty even when the value is the same as before; a key that held another type
// takes the new one.
void Preferences::SetInt(std::string_view key, int value) {
    values_.insert_or_assign(std::string(key), value);
    dirty_ = true;
}
void Preferences::SetFloat(std::string_view key, float value) {
    values_.insert_or_assign(std::string(key), value);
    dirty_ = true;
}
void Preferences::SetString(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), std::string(value));
    dirty_ = true;
}

// Types are not converted: after SetFloat("x", 2), GetInt("x", 7) answers 7, while HasKey("x") is
// still true.
int Preferences::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}
float Preferences::GetFloat(std::string_view key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}
std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(defaultValue);
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(defaultValue);
}
bool Preferences::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}
void Preferences::DeleteKey(std::string_view key) {
    // Deleting an absent key leaves dirty_ alone, so it causes no write.
    if (auto it = values_.find(key); it != values_.end()) {
        values_.erase(it);
        dirty_ = true;
    }
}
void Preferences::DeleteAll() {
    // Must look before the map is cleared; an already empty store needs no save.
    if (!values_.empty()) dirty_ = true;
    values_.clear();
}

}  // namespace oru
