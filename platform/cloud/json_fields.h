// Reading fields of the services' JSON replies without throwing on a missing or mistyped one.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace oru::cloud {

// The string field `name` of an object, or "" when it is absent or not a string.
inline std::string StringAt(const nlohmann::json& object, const char* name) {
    const auto it = object.find(name);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace oru::cloud
