// House creatives: the little cards the ad stand-ins show, read from resources/ads/*.json.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/resources.h"
#include "platform/engine/types.h"

namespace oru::adsdk {

struct AdCreative {
    std::string name;  // the resource's file name, for log lines
    std::string title;
    std::string text;
    std::string action;  // the label of the call-to-action button
    Color background = Color::Rgb(0xFDEFF4);
    Color accent = Color::Rgb(0xF6A6C1);
    Color ink = Color::Rgb(0x4A3F55);
};

// Reads one creative: a JSON object with "title" (required) and optional "text", "action", and
// colours "background", "accent", "ink" as "#RRGGBB". Null, with the reason in `error`, when the
// text is not such an object.
[[nodiscard]] std::optional<AdCreative> ParseAdCreative(std::string_view json, std::string& error);

// Every creative of a resource folder in file-name order; a broken file is skipped with a warning.
// When none is usable, one built-in creative stands in so an ad always has something to show.
std::vector<AdCreative> LoadAdCreatives(const Resources& resources, std::string_view folder = "ads");

AdCreative BuiltInCreative();

}  // namespace oru::adsdk
