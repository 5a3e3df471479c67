// Parsing house creatives from JSON, with forgiving colours and a built-in stand-in.
#include "platform/adsdk/ad_creative.h"

#include <cctype>
#include <nlohmann/json.hpp>

#include "platform/engine/log.h"

namespace oru::adsdk {
namespace {

// "#RRGGBB" (the '#' optional); anything else keeps the fallback.
Color ParseColour(const nlohmann::json& value, Color fallback) {
    // get_ref throws on a value of another type, so this test has to come first.
    if (!value.is_string()) return fallback;
    std::string_view s = value.get_ref<const std::string&>();
    if (!s.empty() && s.front() == '#') s.remove_prefix(1);
    if (s.size() != 6) return fallback;
    std::uint32_t rgb = 0;
    // Each digit moves the total up by one hex place: "F6" gives 15, then 15 * 16 + 6 = 246. One
    // bad character drops the whole colour, not just its channel.
    for (char c : s) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return fallback;
        const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10;
        rgb = rgb * 16 + static_cast<std::uint32_t>(digit);
    }
    return Color::Rgb(rgb);
}

// A value of the wrong type counts as missing, so a "title" of 5 is reported as no title at all.
std::string StringField(const nlohmann::json& object, const char* key, std::string fallback) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::move(fallback);
}

}  // namespace

std::optional<AdCreative> ParseAdCreative(std::string_view json, std::string& error) {
    // With exceptions off, a syntax error comes back as a discarded value, which the next test
    // catches.
    auto doc = nlohmann::json::parse(json, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        error = "not JSON";
        return std::nullopt;
    }
    if (!doc.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    AdCreative c;
    c.title = StringField(doc, "title", "");
    if (c.title.empty()) {
        error = "no \"title\"";
        return std::nullopt;
    }
    c.text = StringField(doc, "text", "");
    c.action = StringField(doc, "action", "Learn more");
    // The member's default is passed as the fallback, so a malformed colour keeps that default and
    // does not reject the creative.
    if (auto it = doc.find("background"); it != doc.end()) c.background = ParseColour(*it, c.background);
    if (auto it = doc.find("accent"); it != doc.end()) c.accent = ParseColour(*it, c.accent);
    if (auto it = doc.find("ink"); it != doc.end()) c.ink = ParseColour(*it, c.ink);
    return c;
}

std::vector<AdCreative> LoadAdCreatives(const Resources& resources, std::string_view folder) {
    std::vector<AdCreative> out;
    for (const auto& file : resources.LoadAllText(folder)) {
        std::string error;
        if (auto c = ParseAdCreative(file.text, error)) {
            // The name comes from the resource, not the JSON, so it has to be filled in after
            // parsing.
            c->name = file.name;
            out.push_back(std::move(*c));
        } else {
            Log::WarningF("Ad creative \"{}\" skipped: {}", file.name, error);
        }
    }
    // Ensures the returned list is never empty, even for a folder with no files.
    if (out.empty()) out.push_back(BuiltInCreative());
    return out;
}

AdCreative BuiltInCreative() {
    AdCreative c;
    c.name = "built-in";
    c.title = "Oru";
    c.text = "A cosy chat is waiting for you.";
    c.action = "Say hello";
    return c;
}

}  // namespace oru::adsdk
