// One chat bubble: who speaks, the text, and the label's colour by speaker.
#pragma once

#include <string>

#include "game/core/types.h"
#include "platform/engine/component.h"
#include "platform/engine/types.h"
#include "platform/engine/ui/widgets.h"

namespace oru::game {

class TextChat : public Cloneable<TextChat> {
  public:
    TypeText typeText = TypeText::TextUser;
    std::string content;
    Ref<Text> text;
    Color colorUser;
    Color colorBot;
    // The bubble's background by speaker (our look: the label colours alone would not tell the
    // bubbles apart at a glance).
    Color bubbleUser{0, 0, 0, 0};
    Color bubbleBot{0, 0, 0, 0};

    TextChat() = default;
    TextChat(const TextChat& o);

    void Show(const std::string& t, TypeText type);

    const std::string& title(TypeText type) const { return type == TypeText::TextBot ? titleBot : titleUser; }

  private:
    std::string titleBot = "Oru: ";
    std::string titleUser = "You: ";
};

}  // namespace oru::game
