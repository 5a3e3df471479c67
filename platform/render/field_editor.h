// The text editor over the focused input field: ImGui's InputText, kept in step with the model.
#pragma once

#include <string>

#include "imgui.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/widgets.h"
#include "platform/render/font_set.h"
#include "platform/render/pointer_router.h"
#include "platform/render/ui_painter.h"

namespace oru::render {

// Typing goes through ImGui (caret, selection, clipboard, IME); every change becomes SetText on the
// field, Enter becomes Submit, and a text the game sets meanwhile replaces what is being edited.
class FieldEditor {
  public:
    static constexpr const char* kWindowName = "##oru-field";

    // Inside an ImGui frame, after the UI was painted (which says where the field is).
    void Edit(PointerRouter& router, FontSet& fonts, const FieldLook& look, const Palette& palette);
    // True while ImGui holds the keyboard for the field (as of the last Edit).
    bool Active() const { return active_; }

  private:
    static int Callback(ImGuiInputTextCallbackData* data);
    Ref<InputField> field_;
    std::string buffer_;
    std::string synced_;  // the field's text as the editor last saw it
    bool forceSync_ = false;
    bool active_ = false;
    bool refocus_ = false;  // the field asked for the keyboard and ImGui has not given it yet
};

}  // namespace oru::render
