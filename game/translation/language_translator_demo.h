// The second translation front: switches from the device language, the language table (models and
// speech language), the token exchange and Language Translator client, and its eight senders.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/screens/main_menu.h"
#include "game/screens/menu_game_play.h"
#include "game/translation/language_code.h"
#include "platform/cloud/language_translator_client.h"
#include "platform/engine/app_info.h"
#include "platform/engine/component.h"
#include "platform/engine/ui/widgets.h"

namespace oru::game {

class LanguageTranslatorDemo : public Behaviour {
  public:
    LanguageTranslatorDemo();
    ~LanguageTranslatorDemo() override;

    Ref<Text> responText;

  private:
    std::unique_ptr<cloud::LanguageTranslatorClient> languageTranslator;
    std::string versionDate = "2020-02-21";
    std::string translateModelENtoVN = "en-vi";
    std::string translateModel = "vi-en";
    std::string apiKey;  // settings: never shown or logged
    std::string url;

  public:
    SystemLanguage systemLanguage = SystemLanguage::English;
    std::string translateModelUI;
    std::string translateModelQuestion = "vi-en";
    std::string textTranslateUI;
    LanguageCode languageCode = LanguageCode::en_US;
    Ref<MainMenu> mainMenu;
    Ref<MenuGamePlay> menuPlay;

    void Start() override;
    void Update() override;
    // The start-up again, step for step.
    void ReLoad();

    void TranslateTuoi(const std::string& text);
    void TranslateGioiTinh(const std::string& text);
    void TranslateMale(const std::string& text);
    void TranslateFeMale(const std::string& text);
    void TranslateUI(const std::string& text);
    void Translate(const std::string& text);
    void TranslateQuestion(const std::string& text);
    void TranslateAnser(const std::string& text);

    // One row of the language table.
    struct LanguageRow {
        const char* translateModelUI;
        const char* translateModelQuestion;
        LanguageCode languageCode;
    };
    static LanguageRow LanguageRowOf(SystemLanguage language);

    // Settings: the service instance's key and address, and the token service.
    static constexpr const char* kKeySetting = "language_translator.key";
    static constexpr const char* kUrlSetting = "language_translator.url";
    static constexpr const char* kTokenUrlSetting = "language_translator.token_url";

    // For tests and tools: the client, once the token exchange has given one.
    [[nodiscard]] const cloud::LanguageTranslatorClient* Client() const { return languageTranslator.get(); }

  private:
    using Success = void (LanguageTranslatorDemo::*)(const cloud::TranslatorReply&, const std::string&);
    using Failure = void (LanguageTranslatorDemo::*)(const cloud::TranslatorError&, const std::string&);

    void StartUp();
    void GetTranslateModelUI();
    Routine CreateService();
    void Send(const std::string& text, const std::string& modelId, Success success, Failure failure);

    void OnTranslateTuoi(const cloud::TranslatorReply& reply, const std::string& customData);
    void OnTranslateGioiTinh(const cloud::TranslatorReply& reply, const std::string& customData);
    void OnTranslateMale(const cloud::TranslatorReply& reply, const std::string& customData);
    void OnTranslateFeMale(const cloud::TranslatorReply& reply, const std::string& customData);
    void OnTranslateUI(const cloud::TranslatorReply& reply, const std::string& customData);
    void OnTranslate(const cloud::TranslatorReply& reply, const std::string& customData);
    void OnTranslateQuestion(const cloud::TranslatorReply& reply, const std::string& customData);
    void OnTranslateAnser(const cloud::TranslatorReply& reply, const std::string& customData);
    void OnFail(const cloud::TranslatorError& error, const std::string& customData);
    void OnFailTranslateAnser(const cloud::TranslatorError& error, const std::string& customData);

    std::string tokenUrl_;
    RoutineId setupRoutine_ = 0;
    // Clients replaced by a later set-up, kept until their requests have ended.
    std::vector<std::unique_ptr<cloud::LanguageTranslatorClient>> retired_;
};

}  // namespace oru::game
