// A first-network load request: the test devices it names, and nothing else.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace oru::adsdk {

class AdLoadRequest {
  public:
    // The id under which the network knows its simulator; this desktop stand-in counts as one.
    static constexpr std::string_view kSimulatorDeviceId = "SIMULATOR";

    AdLoadRequest& AddTestDevice(std::string_view deviceId) {
        testDevices_.emplace_back(deviceId);
        return *this;
    }
    const std::vector<std::string>& testDevices() const { return testDevices_; }
    bool NamesSimulator() const {
        for (const auto& d : testDevices_)
            if (d == kSimulatorDeviceId) return true;
        return false;
    }

  private:
    std::vector<std::string> testDevices_;
};

}  // namespace oru::adsdk
