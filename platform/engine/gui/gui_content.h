// What one immediate-GUI control shows: its text.
#pragma once

#include <string>

namespace oru {

struct GUIContent {
    std::string text;
};

}  // namespace oru
