// The chat's translation front: the user's line into English before the bot, the answer back.
#pragma once

#include <optional>
#include <string>

#include "game/core/types.h"
#include "platform/cloud/translation_client.h"
#include "platform/engine/app_info.h"
#include "platform/engine/component.h"

namespace oru::game {

class GC_Translation_Example : public Behaviour {
  public:
    static Ref<GC_Translation_Example> instance;

    // Direction of the latest request, written by the chat controller right before it asks.
    TypeTranslate typeTranslate = TypeTranslate::TranslateQuestion;
    std::string source;
    std::string target;
    std::string format;
    std::string model;

    // From the user's language into English.
    void TranslateTextQuestion(const std::string& text);
    // From English into the user's language.
    void TranslateText(const std::string& text);

    // The device language's translation language code, or none when translation is off for it.
    static std::optional<std::string> TranslationCodeOf(SystemLanguage language);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void GetTranslateModelUI();
    void Send(const std::string& text, const std::string& from, const std::string& to,
              TypeTranslate direction);
    void TranslateSuccessEventHandler(const cloud::TranslateSuccess& result);
    void TranslateFailedEventHandler(const cloud::TranslateFailure&) {}
    void ContentOutOfLengthEventHandler(const cloud::TranslateOverLength&) {}

    cloud::TranslationClient* _gcTranslation = nullptr;
    cloud::SubscriptionId onSuccess_ = 0, onFailure_ = 0, onOverLength_ = 0;
};

}  // namespace oru::game
