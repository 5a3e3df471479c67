// Checking the ad ids' forms.
#include "game/ads/ad_ids.h"

#include <algorithm>
#include <cctype>

namespace oru::game {
namespace {

// PublisherThen cuts this prefix off first, so its offsets count from the first publisher digit.
constexpr std::string_view kPublisherPrefix = "ca-app-pub-";

// The length must match exactly. The cast matters because isdigit is undefined for negative char
// values.
bool Digits(std::string_view s, std::size_t count) {
    return s.size() == count && std::all_of(s.begin(), s.end(), [](char c) {
               return std::isdigit(static_cast<unsigned char>(c)) != 0;
           });
}

// Publisher id, the separator, then `digits` digits.
bool PublisherThen(std::string_view id, char separator, std::size_t digits) {
    if (!id.starts_with(kPublisherPrefix)) return false;
    id.remove_prefix(kPublisherPrefix.size());
    // The size test comes first because id[16] and substr(17) need 17 characters. An app id leaves
    // 16 + 1 + 10 = 27.
    return id.size() > 16 && Digits(id.substr(0, 16), 16) && id[16] == separator &&
           Digits(id.substr(17), digits);
}

}  // namespace

bool IsAdmobAppId(std::string_view id) {
    return PublisherThen(id, '~', 10);
}
bool IsAdmobUnitId(std::string_view id) {
    return PublisherThen(id, '/', 10);
}
bool IsVideoNetworkGameId(std::string_view id) {
    return Digits(id, 7);
}

}  // namespace oru::game
