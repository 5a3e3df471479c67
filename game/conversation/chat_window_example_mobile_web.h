// The play scene's chat controller: builds the bot, runs the send road and the answer road.
#pragma once

#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "game/conversation/chatbot_mobile_web.h"
#include "platform/engine/component.h"
#include "platform/engine/resources.h"
#include "platform/engine/ui/widgets.h"

namespace oru::game {

class MenuGamePlay;

class ChatWindowExampleMobileWeb : public Behaviour {
  public:
    Ref<InputField> inputField;
    Ref<Text> robotOutput;
    // The play screen menu whose connection banner the send road shows and hides (scene data).
    Ref<MenuGamePlay> menu;

    void Start() override;
    void OnDisable() override;

    void SendQuestionToRobot();
    void PostTextToSpeech(const std::string& text);

    ChatbotMobileWeb* Bot() const { return bot.get(); }

  private:
    void OnTranslate(const std::string& text);
    void TranslateAnswer(const std::string& answer);
    void OnTranslateAnser(const std::string& text);
    static TextResource Require(std::string_view path);
    MenuGamePlay& Menu() const;

    std::vector<TextResource> aimlFiles;
    std::vector<std::string> aimlXmlDocumentListFileName;
    std::vector<std::unique_ptr<pugi::xml_document>> aimlXmlDocumentList;
    TextResource GlobalSettings, GenderSubstitutions, Person2Substitutions, PersonSubstitutions,
        Substitutions, DefaultPredicates, Splitters;
    std::unique_ptr<ChatbotMobileWeb> bot;
    bool brainLoaded_ = false;
};

}  // namespace oru::game
