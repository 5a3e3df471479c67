// Turns pointer presses, moves and wheel turns into the UI model's own calls: Click, focus, scrolling.
#pragma once

#include <optional>

#include "platform/engine/game_object.h"
#include "platform/engine/types.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/widgets.h"
#include "platform/render/letterbox.h"

namespace oru::render {

// The rows of an open drop-down list, in its canvas: below the control, or above when there is no room.
Rect DropdownListRect(const GameObject& control, const Dropdown& dropdown, Vec2 canvasSize);
float DropdownRowHeight(const GameObject& control);

// Positions are window pixels; each canvas maps them through its own letterbox. The UI it acts on is
// the one laid out last, which is the one on screen.
class PointerRouter {
  public:
    void SetWindowSize(Vec2 size) { windowSize_ = size; }
    Vec2 WindowSize() const { return windowSize_; }
    Letterbox LetterboxFor(const Canvas& canvas) const {
        return Letterbox::Fit(canvas.referenceSize, windowSize_);
    }

    void Move(Vec2 pos);
    void Button(Vec2 pos, bool down);
    void Wheel(Vec2 pos, float notches);
    // Ends a press without acting on it: the release came while input was being dropped.
    void CancelPress() {
        held_ = false;
        press_ = {};
    }
    // Once a frame after layout: drops focus and menus whose objects went away, refreshes the hover.
    void Refresh();

    Vec2 Pointer() const { return pointer_; }
    bool Held() const { return held_; }
    // The object that takes the pointer at a window position: the topmost drawn widget, image or
    // bubble there, or null. Clipping by scroll views and canvases applies.
    GameObject* TargetAt(Vec2 pos) const;
    // The widget (button, toggle, field, drop-down) a target belongs to: itself or its nearest ancestor.
    static GameObject* WidgetOf(GameObject* target);

    bool IsHovered(const GameObject& o) const { return hovered_.Get() == &o; }
    bool IsPressed(const GameObject& o) const { return held_ && press_.widget.Get() == &o && IsHovered(o); }

    InputField* Focused() const { return focused_.Get(); }
    void Focus(InputField* field);
    // True once after a field gained focus, so the editor can take the keyboard.
    bool TakeFocusRequest();
    void RequestFocusAgain() { focusRequest_ = focused_.IsLive(); }

    Dropdown* OpenDropdown() const { return openDropdown_.Get(); }
    // The row under the pointer of the open list, or -1.
    int HoveredOption() const;

  private:
    struct Press {
        bool active = false;
        Ref<GameObject> widget;
        Ref<ScrollView> scroll;
        Vec2 start, last;
        bool dragging = false;
        int option = -1;
    };
    void Activate(GameObject& widget);
    int OptionAt(Vec2 pos) const;
    float ScaleOf(const GameObject& o) const;

    Vec2 windowSize_{540, 960};
    Vec2 pointer_{-1e9f, -1e9f};
    bool held_ = false;
    Press press_;
    Ref<GameObject> hovered_;
    Ref<InputField> focused_;
    bool focusRequest_ = false;
    Ref<Dropdown> openDropdown_;
};

}  // namespace oru::render
