// The retained UI model: text, button, input field, scroll view, image, toggle, drop-down list.
// Plain data and events on scene objects; the window draws them and turns input into the same calls
// a test makes (Click, SetText, Submit).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/types.h"
#include "platform/engine/ui/listeners.h"

namespace oru {

class Text : public Cloneable<Text, Component> {
  public:
    enum class Align { Left, Center, Right };
    const std::string& text() const { return text_; }
    void SetText(std::string text);
    Color color{0.1f, 0.1f, 0.15f, 1};
    float fontSize = 24;
    Align align = Align::Left;
    bool centerVertically = false;  // otherwise the text hangs from the top of its rectangle
    bool wrap = true;
    bool bold = false;
    // A text with a background draws as a bubble: rounded box, padded.
    Color background{0, 0, 0, 0};
    float padding = 0;
    float cornerRadius = 0;
    // The height follows the wrapped text (used by vertical layouts).
    bool fitHeight = false;

    // Layout cache (text, size, width) -> measured size, so an unchanged text is measured once.
    Vec2 MeasuredSize(float width) const;
    // Moves whenever the text changes, so caches of its layout are checked without comparing texts
    // (an answer can be megabytes long).
    std::uint64_t revision() const { return revision_; }

  private:
    std::string text_;
    std::uint64_t revision_ = 0;
    mutable std::uint64_t cacheRevision_ = ~std::uint64_t{0};
    mutable float cacheWidth_ = -1, cacheFont_ = -1;
    mutable std::uint64_t cacheMeasure_ = 0;  // which measure function the cached size came from
    mutable Vec2 cacheSize_;
};

class Image : public Cloneable<Image, Component> {
  public:
    Color color{1, 1, 1, 1};
    float cornerRadius = 0;
    std::string sprite;  // a named picture of the resources, drawn over the colour when set
    Color borderColor{0, 0, 0, 0};
    float borderWidth = 0;
};

class Button : public Cloneable<Button, Component> {
  public:
    // A copied button starts with no listeners: they are wired by code, not by the template.
    Button() = default;
    Button(const Button& o) : Cloneable(o), interactable(o.interactable) {}
    bool interactable = true;
    Listeners<> onClick;
    // A click as the window makes it: only an interactable button of an active object reacts.
    void Click();
};

class InputField : public Cloneable<InputField, Component> {
  public:
    InputField() = default;
    InputField(const InputField& o)
        : Cloneable(o), placeholder(o.placeholder), characterLimit(o.characterLimit), text_(o.text_) {}
    const std::string& text() const { return text_; }
    // Sets the text as typing does (raises onValueChanged when it changed).
    void SetText(std::string text);
    // Enter in the field.
    void Submit();
    std::string placeholder;
    int characterLimit = 0;  // 0: none (counted in UTF-8 bytes)
    Listeners<const std::string&> onValueChanged;
    Listeners<const std::string&> onSubmit;

  private:
    std::string text_;
};

class ScrollView : public Cloneable<ScrollView, Component> {
  public:
    // 0 is the bottom, 1 the top. Values past the ends are kept as written and read as the end.
    float verticalNormalizedPosition() const { return verticalPosition_; }
    void SetVerticalNormalizedPosition(float v);
    // The object whose children scroll; set in the scene.
    Ref<GameObject> content;
    float scrollSensitivity = 40;
    // Scrolls by a number of canvas pixels (mouse wheel), keeping the position within 0..1.
    void ScrollBy(float pixels);

    // How far the last layout pulled the content up (canvas pixels); kept by the layout pass.
    float appliedShift = 0;

  private:
    float verticalPosition_ = 1;
};

class Toggle : public Cloneable<Toggle, Component> {
  public:
    Toggle() = default;
    Toggle(const Toggle& o) : Cloneable(o), interactable(o.interactable), isOn_(o.isOn_) {}
    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void Click() { SetIsOn(!isOn_); }
    bool interactable = true;
    Listeners<bool> onValueChanged;

  private:
    bool isOn_ = false;
};

class Dropdown : public Cloneable<Dropdown, Component> {
  public:
    Dropdown() = default;
    Dropdown(const Dropdown& o) : Cloneable(o), options(o.options), value_(o.value_) {}
    std::vector<std::string> options;
    int value() const { return value_; }
    // Selects an option (clamped); raises onValueChanged when the selection changed.
    void SetValue(int index);
    Listeners<int> onValueChanged;

  private:
    int value_ = 0;
};

}  // namespace oru
