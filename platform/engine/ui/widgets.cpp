// Widget behaviour: what a click, a typed text or a selection does to the model.
#include "platform/engine/ui/widgets.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/ui/canvas.h"

namespace oru {

// Carries user actions into the widget model and on to its listeners. The setters of Text,
// InputField, Toggle and Dropdown return early on an unchanged value, store a new one, mark the
// canvas dirty and then, except for Text, raise the event. Storing first means a listener that
// sets the same value again stops at the equality check. The guard here hands a callback to the
// current engine, or without one logs a std::exception and returns false.
bool RunGuardedCallback(const char* where, const std::function<void()>& f) {
    if (auto* e = Engine::TryCurrent()) return e->Guarded(where, f);
    try {
        f();
        return true;
    } catch (const std::exception& ex) {
        Log::ErrorF("Exception in {}: {}", where, ex.what());
    }
    return false;
}

void Text::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    ++revision_;
    Canvas::MarkDirty();
}

Vec2 Text::MeasuredSize(float width) const {
    if (cacheWidth_ != width || cacheFont_ != fontSize || cacheRevision_ != revision_ ||
        cacheMeasure_ != Canvas::MeasureGeneration()) {
        cacheMeasure_ = Canvas::MeasureGeneration();
        cacheRevision_ = revision_;
        cacheWidth_ = width;
        cacheFont_ = fontSize;
        // Padding can use up the whole width, so at least 1 is left to wrap in: width 10 with
        // padding 8 gives max(1, -6) = 1.
        const float inner = std::max(1.0f, width - 2 * padding);
        Vec2 s = Canvas::MeasureText(text_, fontSize, wrap ? inner : 1e9f);
        cacheSize_ = {s.x + 2 * padding, s.y + 2 * padding};
    }
    return cacheSize_;
}

void Button::Click() {
    if (!interactable || !Owner() || !Owner()->activeInHierarchy()) return;
    onClick.Invoke("Button click");
}

void InputField::SetText(std::string text) {
    if (characterLimit > 0 && text.size() > static_cast<std::size_t>(characterLimit)) {
        // A limit of 4 on "abcé" (5 bytes) lands on the second byte of "é", so the cut steps back
        // to 3 and leaves "abc".
        std::size_t cut = static_cast<std::size_t>(characterLimit);
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // whole characters
        text.resize(cut);
    }
    if (text == text_) return;
    text_ = std::move(text);
    Canvas::MarkDirty();
    onValueChanged.Invoke("InputField change", text_);
}

void InputField::Submit() {
    if (!Owner() || !Owner()->activeInHierarchy()) return;
    onSubmit.Invoke("InputField submit", text_);
}

void ScrollView::SetVerticalNormalizedPosition(float v) {
    verticalPosition_ = v;
    // Only the content moves: the layout pass shifts it instead of laying the whole tree out again.
    Canvas::MarkScrolled(*this);
}

void ScrollView::ScrollBy(float pixels) {
    GameObject* c = content.Get();
    GameObject* self = Owner();
    if (!c || !self) return;
    // The range is the height that does not fit: content of 500 in a view of 300 gives 200, so 50
    // pixels move the position by 0.25.
    const float range = c->computedRect.h - self->computedRect.h;
    if (range <= 0) return;
    const float pos = std::clamp(verticalPosition_, 0.0f, 1.0f);
    SetVerticalNormalizedPosition(std::clamp(pos + pixels / range, 0.0f, 1.0f));
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    Canvas::MarkDirty();
    onValueChanged.Invoke("Toggle change", isOn_);
}

void Dropdown::SetValue(int index) {
    if (options.empty()) index = 0;
    // The inner max keeps the upper bound at 0 for an empty list, where size - 1 would be -1 and
    // clamp needs low <= high.
    index = std::clamp(index, 0, std::max(0, static_cast<int>(options.size()) - 1));
    if (index == value_) return;
    value_ = index;
    Canvas::MarkDirty();
    onValueChanged.Invoke("Dropdown change", value_);
}

}  // namespace oru
