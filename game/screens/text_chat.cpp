// A chat bubble's text and look.
#include "game/screens/text_chat.h"

#include "platform/engine/game_object.h"
#include "platform/engine/ui/canvas.h"

namespace oru::game {

// Copies a bubble's speaker, content and colours but leaves the label reference empty, and Show
// later binds the label, styles it by speaker and writes the titled text.
TextChat::TextChat(const TextChat& o)
    : Cloneable(o),
      typeText(o.typeText),
      content(o.content),
      colorUser(o.colorUser),
      colorBot(o.colorBot),
      bubbleUser(o.bubbleUser),
      bubbleBot(o.bubbleBot) {}

void TextChat::Show(const std::string& t, TypeText type) {
    content = t;
    typeText = type;
    // Looked up on this object at each call, so a copied bubble writes to its own label and not to
    // the template's.
    text = Ref<Text>(&*GetComponent<Text>());
    const bool bot = type == TypeText::TextBot;
    text->color = bot ? colorBot : colorUser;
    text->background = bot ? bubbleBot : bubbleUser;
    // Alignment is optional: a bubble without a LayoutElement still gets its text and colours.
    if (auto le = GetComponent<LayoutElement>())
        le->align = bot ? LayoutElement::Align::Start : LayoutElement::Align::End;
    text->SetText((bot ? titleBot : titleUser) + t);
}

}  // namespace oru::game
