// The desktop chat controller: builds the bot, answers into the label, saves the brain on disable.
#include "game/conversation/chat_window_example_pc.h"

namespace oru::game {

void ChatWindowExamplePC::Start() {
    // A failed load leaves here with the error (the engine logs it) and `bot` stays unset.
    bot = std::make_unique<ChatbotPC>();
    bot->LoadBrain();
}

void ChatWindowExamplePC::OnDisable() {
    if (bot) bot->SaveBrain();
}

void ChatWindowExamplePC::SendQuestionToRobot() {
    const std::string line = inputField->text();
    if (line.empty() || !bot) return;
    robotOutput->SetText(bot->getOutput(line));
    inputField->SetText("");
}

}  // namespace oru::game
