// Second network: initialise with a game id and test flag; is-ready and show per placement.
#pragma once

#include <string>
#include <string_view>

namespace oru::adsdk {

// The network prepares its placements itself once initialised: each becomes ready after the video
// latency when it has fill, is used up by a show and prepares again when that video is closed. The
// placements are the setting "ads.video.placements" (names, comma-separated; the first is the
// default placement), "video,rewardedVideo" unless set.
class VideoNetwork {
  public:
    // A second call changes nothing.
    static void Initialize(std::string_view gameId, bool testMode);
    static bool IsInitialized();
    static bool IsReady();
    static bool IsReady(std::string_view placement);
    // Plays the video of a ready placement over the window; a placement that is not ready, or a
    // show while another full-screen ad is up, shows nothing (with a warning).
    static void Show();
    static void Show(std::string_view placement);
    static std::string DefaultPlacement();
};

}  // namespace oru::adsdk
