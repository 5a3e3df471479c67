// The immediate GUI facade backed by Dear ImGui: behaviours' debug panels in one small window.
#pragma once

#include <memory>
#include <vector>

#include "imgui.h"
#include "platform/engine/gui/gui.h"

namespace oru::render {

class ImguiGui : public Gui {
  public:
    // Brackets one GUI pass inside an ImGui frame; the window appears only if something is drawn.
    void BeginPass();
    void EndPass();
    bool WindowShown() const { return shown_; }

    void Label(std::string_view text) override;
    bool TextField(std::string& value) override;
    bool Button(std::string_view label) override;
    void BeginVertical(std::string_view style) override;
    void EndVertical() override;
    bool LayoutButton(std::string_view label) override;

  private:
    void EnsureWindow();
    bool open_ = false;
    bool shown_ = false;
    int ids_ = 0;
    // One entry per open vertical group; a styled group draws its box behind its contents.
    std::vector<std::unique_ptr<ImDrawListSplitter>> groups_;
};

}  // namespace oru::render
