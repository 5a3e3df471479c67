// The second network's static front over the house.
#include "platform/adsdk/video_network.h"

#include "platform/adsdk/ad_house.h"

namespace oru::adsdk {

// Passes the network's static calls on to the current ad house, which holds the state and does the
// work. The calls without a placement first fetch the house's default one, then take the same path
// as the named ones.
void VideoNetwork::Initialize(std::string_view gameId, bool testMode) {
    AdHouse::Current().InitializeVideo(gameId, testMode);
}
bool VideoNetwork::IsInitialized() {
    return AdHouse::Current().videoInitialized_;
}
bool VideoNetwork::IsReady() {
    return IsReady(DefaultPlacement());
}
bool VideoNetwork::IsReady(std::string_view placement) {
    return AdHouse::Current().PlacementReady(placement);
}
void VideoNetwork::Show() {
    Show(DefaultPlacement());
}
void VideoNetwork::Show(std::string_view placement) {
    AdHouse::Current().ShowPlacement(placement);
}
std::string VideoNetwork::DefaultPlacement() {
    return AdHouse::Current().defaultPlacement_;
}

}  // namespace oru::adsdk
