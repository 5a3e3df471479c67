// The immediate-mode GUI facade a behaviour draws debug panels with in its OnGUI step.
#pragma once

#include <string>
#include <string_view>

#include "platform/engine/types.h"

namespace oru {

class Gui {
  public:
    virtual ~Gui() = default;
    virtual void Label(std::string_view text) = 0;
    // An editable one-line field; answers true when the user changed it this pass.
    virtual bool TextField(std::string& value) = 0;
    // A button; answers true in the pass in which it was pressed.
    virtual bool Button(std::string_view label) = 0;
    // A vertical group drawn with a named style of the skin ("box"), closed by EndVertical.
    virtual void BeginVertical(std::string_view style) = 0;
    virtual void EndVertical() = 0;
    // A button that takes the group's width.
    virtual bool LayoutButton(std::string_view label) = 0;

    // Widgets placed at a rectangle of the screen (Engine::ScreenWidth/ScreenHeight pixels, origin
    // top-left), outside any layout. The field answers its text after this pass's editing.
    virtual std::string TextField(const Rect& at, std::string_view value) = 0;
    virtual bool Button(const Rect& at, std::string_view label) = 0;
};

// The GUI of the current frame, or null outside a GUI pass with a GUI (headless runs have none).
Gui* CurrentGui();

}  // namespace oru
