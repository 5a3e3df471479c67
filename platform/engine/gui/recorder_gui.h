// A scriptable GUI for tests: records what a GUI pass drew and presses the buttons it is told to.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/engine/gui/gui.h"

namespace oru {

class RecorderGui : public Gui {
  public:
    void Label(std::string_view text) override;
    bool TextField(std::string& value) override;
    bool Button(std::string_view label) override;
    void BeginVertical(std::string_view style) override;
    void EndVertical() override;
    bool LayoutButton(std::string_view label) override;
    std::string TextField(const Rect& at, std::string_view value) override;
    bool Button(const Rect& at, std::string_view label) override;

    // The next pass presses the first button with this label.
    void Press(std::string label) { pressed_.push_back(std::move(label)); }
    // The next pass types this into the n-th text field (0-based) of the pass, placed or not.
    void Type(int field, std::string text) { typed_[field] = std::move(text); }
    // Calls of the last pass, as "Label:text", "TextField:value", "Button:label", "BeginVertical:style",
    // "EndVertical", "LayoutButton:label"; placed widgets name their rectangle as
    // "TextField@x,y,w,h:value" and "Button@x,y,w,h:label" (whole pixels when whole).
    const std::vector<std::string>& Calls() const { return calls_; }
    // Starts a new pass: forgets the recorded calls (scripted presses and typing stay until used).
    void BeginPass();

  private:
    bool TakePress(std::string_view label);
    bool TakeTyped(std::string& value);
    std::vector<std::string> calls_;
    std::vector<std::string> pressed_;
    std::map<int, std::string> typed_;
    int fieldIndex_ = 0;
};

}  // namespace oru
