// The desktop chat: a typed line goes to the file-road bot and its answer straight into the output label.
#pragma once

#include <memory>

#include "game/conversation/chatbot_pc.h"
#include "platform/engine/component.h"
#include "platform/engine/ui/widgets.h"

namespace oru::game {

class ChatWindowExamplePC : public Behaviour {
  public:
    Ref<InputField> inputField;
    Ref<Text> robotOutput;

    void Start() override;
    void OnDisable() override;

    void SendQuestionToRobot();

    ChatbotPC* Bot() const { return bot.get(); }

  private:
    std::unique_ptr<ChatbotPC> bot;
};

}  // namespace oru::game
