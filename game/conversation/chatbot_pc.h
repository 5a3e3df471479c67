// The desktop bot: settings and AIML read as files from the streaming-assets folder, the brain in a file.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "game/conversation/chatbot_mobile_web.h"
#include "platform/aiml/bot.h"
#include "platform/aiml/user.h"

namespace oru::game {

class ChatbotPC {
  public:
    static constexpr const char* UserId = "consoleUser";
    static constexpr const char* kBrainFileName = "Brain-Graphmaster.xml";

    // Loads the settings and the AIML; a failure of either leaves as a BotLoadError.
    ChatbotPC();

    std::unique_ptr<aiml::Bot> AimlBot;
    std::unique_ptr<aiml::User> myUser;
    // The brain file: in the data folder when running from the build tree, else beside the bot's files.
    std::filesystem::path pathToUserSettings;

    void Initialize();
    std::string getOutput(const std::string& input);
    void LoadBrain();
    void SaveBrain();
};

}  // namespace oru::game
