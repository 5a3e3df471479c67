// The scenes' UI building helpers.
#include "game/scenes/ui_builder.h"

namespace oru::game::ui {

// Creates a named child under a parent, places it at a fixed or stretched rectangle and adds its
// widgets. MakeButton is put together from Panel and Label, so a change to either of them also
// changes every button.
GameObject& Panel(GameObject& parent, std::string name, Rect rect, Color color, float radius) {
    GameObject& o = parent.CreateChild(std::move(name));
    o.rect.SetFixed(rect.x, rect.y, rect.w, rect.h);
    auto& img = o.AddComponent<Image>();
    img.color = color;
    img.cornerRadius = radius;
    return o;
}

GameObject& Stretch(GameObject& parent, std::string name) {
    GameObject& o = parent.CreateChild(std::move(name));
    o.rect.SetStretch(0, 0, 0, 0);
    return o;
}

Text& Label(GameObject& parent, std::string name, Rect rect, const std::string& text, float size, Color color,
            Text::Align align, bool bold) {
    GameObject& o = parent.CreateChild(std::move(name));
    o.rect.SetFixed(rect.x, rect.y, rect.w, rect.h);
    auto& t = o.AddComponent<Text>();
    t.SetText(text);
    t.fontSize = size;
    t.color = color;
    t.align = align;
    t.bold = bold;
    return t;
}

ButtonParts MakeButton(GameObject& parent, std::string name, Rect rect, const std::string& label, Color fill,
                       Color ink, float size, float radius) {
    GameObject& o = Panel(parent, std::move(name), rect, fill, radius);
    auto& b = o.AddComponent<Button>();
    // The rectangle is relative to the button, so it starts at 0, 0 and takes the button's full
    // size, which centres the caption.
    Text& t = Label(o, "Text", {0, 0, rect.w, rect.h}, label, size, ink, Text::Align::Center, true);
    t.wrap = false;
    t.centerVertically = true;
    // Panel returns the object and not its Image, so the Image is looked up here.
    return {&o, &b, o.GetComponent<Image>(), &t};
}

}  // namespace oru::game::ui
