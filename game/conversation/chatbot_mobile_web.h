// The play scene's bot: an AIML bot and its one user, with the user's predicates kept in preferences.
#pragma once

#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "platform/aiml/bot.h"
#include "platform/aiml/user.h"

namespace oru::game {

// A failure of the bot's loading, raised to the caller (the engine logs it at the callback).
class BotLoadError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class ChatbotMobileWeb {
  public:
    static constexpr const char* UserId = "consoleUser";

    ChatbotMobileWeb();

    std::unique_ptr<aiml::Bot> AimlBot;
    std::unique_ptr<aiml::User> myUser;

    void LoadSettings(const std::string& GlobalSettings, const std::string& GenderSubstitutions,
                      const std::string& Person2Substitutions, const std::string& PersonSubstitutions,
                      const std::string& Substitutions, const std::string& DefaultPredicates,
                      const std::string& Splitters);
    void loadAIMLFromXML(const std::vector<const pugi::xml_document*>& aiml,
                         const std::vector<std::string>& aimlFileName);
    // A stored brain that does not load is copied to "Brain-Graphmaster.broken-<time>" in the data folder
    // (with a warning) before anything can replace it.
    void LoadBrain();
    // Once the brain was read, every answer that changed the user's predicates also puts them in the
    // preferences, so the engine's autosave keeps them even when the game never shuts down in order.
    std::string getOutput(const std::string& input);
    void SaveBrain();

  private:
    void KeepUnreadableBrainAside(const std::string& stored, const std::string& why);
    void StoreBrainIfChanged();

    std::string keyUserSettings;
    std::string storedBrain_;    // the text last put in the preferences (or read from them)
    bool brainRead_ = false;     // LoadBrain ran: before it, a store would replace the player's brain
    bool brainWritable_ = true;  // false when an unreadable stored brain could not be kept aside
};

}  // namespace oru::game
