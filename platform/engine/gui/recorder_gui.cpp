// The test GUI's recording and scripting.
#include "platform/engine/gui/recorder_gui.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"

namespace oru {

// Looks up the running engine's GUI, and stands in for a real one by logging each widget call as a
// string and playing back scripted input. Fields take their typed text before they are logged, so
// the log shows the edited value; buttons are logged and then look for a waiting press. BeginPass
// must run before each pass, or the calls and the field count carry on from the last one.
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
    // One match spends one press, so a label queued twice presses twice.
    pressed_.erase(it);
    return true;
}

void RecorderGui::Label(std::string_view text) {
    calls_.push_back("Label:" + std::string(text));
}

namespace {

// Whole values below a billion print without decimals, so 12.0f gives "12"; 1.5f becomes
// "1.500000" and is cut to "1.5".
std::string Number(float v) {
    if (v == std::floor(v) && std::fabs(v) < 1e9f) return std::to_string(static_cast<long long>(v));
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    return s;
}

std::string At(const Rect& r) {
    return "@" + Number(r.x) + "," + Number(r.y) + "," + Number(r.w) + "," + Number(r.h);
}

}  // namespace

bool RecorderGui::TakeTyped(std::string& value) {
    // The index advances even when nothing was typed, so Type(1, ...) reaches the second field
    // whichever overload drew it.
    auto it = typed_.find(fieldIndex_++);
    if (it == typed_.end()) return false;
    const bool changed = it->second != value;
    value = std::move(it->second);
    typed_.erase(it);
    return changed;
}

bool RecorderGui::TextField(std::string& value) {
    const bool changed = TakeTyped(value);
    calls_.push_back("TextField:" + value);
    return changed;
}

std::string RecorderGui::TextField(const Rect& at, std::string_view value) {
    std::string text(value);
    TakeTyped(text);
    calls_.push_back("TextField" + At(at) + ":" + text);
    return text;
}

bool RecorderGui::Button(const Rect& at, std::string_view label) {
    calls_.push_back("Button" + At(at) + ":" + std::string(label));
    return TakePress(label);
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
