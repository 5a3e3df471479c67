// The forms of the ad networks' ids, so a mistyped setting is noticed at start.
#pragma once

#include <string_view>

namespace oru::game {

// The first network: publisher id "ca-app-pub-" and 16 digits; app id publisher "~" 10 digits;
// ad-unit id publisher "/" 10 digits. The second network: a 7-digit game id.
bool IsAdmobAppId(std::string_view id);
bool IsAdmobUnitId(std::string_view id);
bool IsVideoNetworkGameId(std::string_view id);

}  // namespace oru::game
