// The test GUI's recording and scripting.
#include "platform/engine/gui/recorder_gui.h"

#include <algorithm>

#include "platform/engine/engine.h"

namespace oru {

Gui* CurrentGui() {
    auto* e = Engine::TryCurrent();
    return e ? e->CurrentGui() : nullptr;
}

void RecorderGui::BeginPass() {
    calls_.clear();
    fieldIndex_ = 0;
}

bool RecorderGui::TakePress(std::string_view label) {
    auto it = std::find(pressed_.begin(), pressed_.end(), label);
    if (it == pressed_.end()) return false;
    pressed_.erase(it);
    return true;
}

void RecorderGui::Label(std::string_view text) {
    calls_.push_back("Label:" + std::string(text));
}

bool RecorderGui::TextField(std::string& value) {
    const int index = fieldIndex_++;
    bool changed = false;
    if (auto it = typed_.find(index); it != typed_.end()) {
        changed = it->second != value;
        value = it->second;
        typed_.erase(it);
    }
    calls_.push_back("TextField:" + value);
    return changed;
}

bool RecorderGui::Button(std::string_view label) {
    calls_.push_back("Button:" + std::string(label));
    return TakePress(label);
}

void RecorderGui::BeginVertical(std::string_view style) {
    calls_.push_back("BeginVertical:" + std::string(style));
}
void RecorderGui::EndVertical() {
    calls_.push_back("EndVertical");
}

bool RecorderGui::LayoutButton(std::string_view label) {
    calls_.push_back("LayoutButton:" + std::string(label));
    return TakePress(label);
}

}  // namespace oru
