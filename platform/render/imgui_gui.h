// The immediate GUI facade backed by Dear ImGui: behaviours' debug panels in one small window, and
// placed widgets each in a borderless window of their own at their rectangle.
#pragma once

#include <memory>
#include <vector>

#include "imgui.h"
#include "platform/engine/gui/gui.h"
#include "platform/render/letterbox.h"

namespace oru::render {

class ImguiGui : public Gui {
  public:
    // Brackets one GUI pass inside an ImGui frame; the window appears only if something is drawn.
    void BeginPass();
    void EndPass();
    // Where the screen of placed widgets lies in the window (the canvas's letterbox).
    void SetScreen(const Letterbox& screen) { screen_ = screen; }
    bool WindowShown() const { return shown_; }

    void Label(std::string_view text) override;
    bool TextField(std::string& value) override;
    bool Button(std::string_view label) override;
    void BeginVertical(std::string_view style) override;
    void EndVertical() override;
    bool LayoutButton(std::string_view label) override;
    std::string TextField(const Rect& at, std::string_view value) override;
    bool Button(const Rect& at, std::string_view label) override;

  private:
    void EnsureWindow();
    // Opens the borderless window of one placed widget; the window's size is the rectangle's.
    Rect BeginPlaced(const Rect& at);
    bool open_ = false;
    bool shown_ = false;
    int ids_ = 0;
    int placed_ = 0;
    Letterbox screen_;
    // One entry per open vertical group; a styled group draws its box behind its contents.
    std::vector<std::unique_ptr<ImDrawListSplitter>> groups_;
};

}  // namespace oru::render
