// Small helpers that build the scenes' UI objects: panels, labels, buttons, fields.
#pragma once

#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/ui/widgets.h"

namespace oru::game::ui {

// The game's palette: soft pastels, a plum ink.
namespace palette {
// Declares the colours and the building helpers that the scenes share, so that their screens look
// alike. The colours are inline constants, one object each for the whole program.
inline const Color kInk = Color::Rgb(0x4A3552);
inline const Color kInkSoft = Color::Rgb(0x7D6A85);
// The alpha of 0.94 lets a little of the background show through a card.
inline const Color kCard = Color::Rgb(0xFFFFFF, 0.94f);
inline const Color kRose = Color::Rgb(0xF7B8CC);
inline const Color kRoseDeep = Color::Rgb(0xE57FA3);
inline const Color kSky = Color::Rgb(0xAED8F2);
inline const Color kSkyDeep = Color::Rgb(0x6FB1DE);
inline const Color kMint = Color::Rgb(0xBDE8D2);
inline const Color kLilac = Color::Rgb(0xD9C8F0);
inline const Color kCream = Color::Rgb(0xFFF4E6);
inline const Color kWarning = Color::Rgb(0xE8505B);
}  // namespace palette

// Plain pointers into the new button's object, owned by none of the callers; take a Ref for
// anything kept longer than the building code.
struct ButtonParts {
    GameObject* object;
    Button* button;
    Image* image;
    Text* label;
};

// A radius of 0 gives square corners; half the height gives fully round ends.
GameObject& Panel(GameObject& parent, std::string name, Rect rect, Color color, float radius = 0);
GameObject& Stretch(GameObject& parent, std::string name);
Text& Label(GameObject& parent, std::string name, Rect rect, const std::string& text, float size, Color color,
            Text::Align align = Text::Align::Left, bool bold = false);
ButtonParts MakeButton(GameObject& parent, std::string name, Rect rect, const std::string& label, Color fill,
                       Color ink, float size = 26, float radius = 18);

}  // namespace oru::game::ui
