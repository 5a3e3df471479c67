// The window-filling ad card and the banner strip, built from UI-model objects on high canvases.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/adsdk/ad_creative.h"
#include "platform/engine/object.h"

namespace oru {
class Button;
class GameObject;
class Image;
class Scene;
class Text;
}  // namespace oru

namespace oru::adsdk {

class AdOverlay {
  public:
    // Above every game canvas; the banner sits just below a full-screen ad.
    static constexpr int kFullScreenSortOrder = 30000;
    static constexpr int kBannerSortOrder = 29000;

    enum class Mode { Popup, Video };
    struct Callbacks {
        std::function<void()> onAction;         // the call-to-action was clicked (the ad then closes)
        std::function<void()> onCountdownDone;  // a video ran to its end (once)
        std::function<void()> onClose;          // the close button was clicked; the card is hidden by then
    };

    // Makes the (inactive) roots in the given scene; once.
    void Build(Scene& scene);
    bool IsBuilt() const { return root_.IsLive(); }

    bool IsOpen() const;
    Mode mode() const { return mode_; }
    // A popup can be closed at once; a video shows a countdown first and its close button after.
    void Open(const AdCreative& creative, Mode mode, double seconds, std::string_view badge, double now,
              Callbacks callbacks);
    // Moves a video's countdown on; called once a frame.
    void Tick(double now);

    void ShowBanner(const AdCreative& creative, bool atTop);
    void HideBanner();
    bool IsBannerShown() const;

    // The clickable parts, as the window and tests reach them; null while not shown.
    Button* CloseButton() const;
    Button* ActionButton() const;
    std::string CountdownText() const;

  private:
    void Close();
    void Action();

    Ref<GameObject> root_, card_, badge_, title_, body_, countdown_, progress_, closeObj_, actionObj_;
    Ref<GameObject> bannerRoot_, bannerStrip_;
    Mode mode_ = Mode::Popup;
    Callbacks callbacks_;
    double endTime_ = 0, seconds_ = 0;
    bool countdownDone_ = true;
};

}  // namespace oru::adsdk
