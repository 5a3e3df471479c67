// Preferences stored as a small JSON document; a broken file is kept aside, never overwritten.
#include "platform/engine/preferences.h"

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/engine/atomic_file.h"
#include "platform/engine/log.h"

namespace oru {
namespace {
constexpr const char* kFormat = "oru-preferences";
}

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) {
    if (!file_.empty()) Load();
}

void Preferences::Load() {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::exists(file_, ec)) return;
    std::ifstream in(file_, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    try {
        auto doc = nlohmann::json::parse(buffer.str());
        if (!doc.is_object() || doc.value("format", "") != kFormat || !doc["values"].is_object())
            throw std::runtime_error("not a preferences document");
        for (const auto& [key, entry] : doc["values"].items()) {
            const auto& type = entry.at("type").get_ref<const std::string&>();
            if (type == "int")
                values_[key] = entry.at("value").get<int>();
            else if (type == "float")
                values_[key] = entry.at("value").get<float>();
            else if (type == "string")
                values_[key] = entry.at("value").get<std::string>();
            else
                throw std::runtime_error("unknown value type " + type);
        }
    } catch (const std::exception& e) {
        values_.clear();
        const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count();
        fs::path aside = file_.string() + ".broken-" + std::to_string(stamp);
        fs::rename(file_, aside, ec);
        Log::WarningF("Preferences file {} could not be read ({}); kept aside as {}", file_.string(),
                      e.what(),
                      ec ? std::string("(could not move it: ") + ec.message() + ")" : aside.string());
        if (ec) file_.clear();  // never overwrite a file we could not read or move
    }
}

std::string Preferences::Serialize(const std::map<std::string, Value, std::less<>>& values) {
    nlohmann::json doc;
    doc["format"] = kFormat;
    doc["version"] = 1;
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
    if (file_.empty()) {
        dirty_ = false;
        return true;
    }
    const Status written = AtomicWriteFile(file_, Serialize(values_), beforeRename_);
    if (!written) {
        Log::WarningF("Preferences not saved: {}", written.Message());
        return false;
    }
    dirty_ = false;
    return true;
}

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
    if (auto it = values_.find(key); it != values_.end()) {
        values_.erase(it);
        dirty_ = true;
    }
}
void Preferences::DeleteAll() {
    if (!values_.empty()) dirty_ = true;
    values_.clear();
}

}  // namespace oru
