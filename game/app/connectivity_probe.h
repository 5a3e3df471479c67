// The game's one blocking connectivity probe: the address from a setting, the time-out from another.
#pragma once

#include <string_view>

namespace oru::game {

// Blocks until the address in setting `urlSetting` (or `defaultUrl` while it is unset) answers or
// fails, within the time-out of setting "probe.timeout_ms" (by default the probe's own). True only
// for a success status; false on any failure, logging nothing. The app's probe wait hook keeps the
// window alive meanwhile, and a stop request ends the wait with false.
bool ProbeConnectivity(std::string_view urlSetting, std::string_view defaultUrl);

}  // namespace oru::game
