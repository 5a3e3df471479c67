// The game's one blocking connectivity probe: the address from a setting, the time-out from another.
#include "game/app/connectivity_probe.h"

#include "platform/engine/engine.h"
#include "platform/net/http_probe.h"

namespace oru::game {

bool ProbeConnectivity(std::string_view urlSetting, std::string_view defaultUrl) {
    const auto& config = Engine::Current().Config();
    net::ProbeOptions options;
    options.timeout = std::chrono::milliseconds(
        config.GetInt("probe.timeout_ms", static_cast<int>(net::ProbeOptions{}.timeout.count())));
    return net::ProbeUrl(config.Get(urlSetting, defaultUrl), options);
}

}  // namespace oru::game
