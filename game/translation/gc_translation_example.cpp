// The chat's translation front: language table, requests, and results posted on the event bus.
#include "game/translation/gc_translation_example.h"

#include <utility>

#include "game/app/game_manager.h"
#include "game/core/event_dispatcher.h"
#include "game/core/game_log_sink.h"
#include "game/core/persistent_singleton.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace oru::game {

Ref<GC_Translation_Example> GC_Translation_Example::instance;

std::optional<std::string> GC_Translation_Example::TranslationCodeOf(SystemLanguage language) {
    using L = SystemLanguage;
    static const std::pair<L, const char*> table[] = {
        {L::Afrikaans, "AF"},
        {L::Arabic, "AR"},
        {L::Basque, "EU"},
        {L::Belarusian, "BE"},
        {L::Bulgarian, "BG"},
        {L::Catalan, "CA"},
        {L::Chinese, "ZH"},
        {L::ChineseSimplified, "ZH"},
        {L::ChineseTraditional, "ZH"},
        {L::Danish, "DA"},
        {L::Dutch, "NL"},
        {L::Estonian, "ET"},
        {L::Finnish, "FI"},
        {L::French, "FR"},
        {L::German, "DE"},
        {L::Hebrew, "HE"},
        {L::Hungarian, "HU"},
        {L::Icelandic, "IS"},
        {L::Indonesian, "ID"},
        {L::Italian, "IT"},
        {L::Japanese, "JA"},
        {L::Korean, "KO"},
        {L::Norwegian, "NO"},
        {L::Polish, "PL"},
        {L::Portuguese, "PT"},
        {L::Russian, "RU"},
        {L::Spanish, "ES"},
        {L::Thai, "TH"},
        {L::Turkish, "TR"},
        {L::Ukrainian, "UK"},
        {L::Vietnamese, "VI"},
    };
    for (const auto& [lang, code] : table)
        if (lang == language) return std::string(code);
    return std::nullopt;
}

void GC_Translation_Example::Awake() {
    ClaimPersistentInstance(instance, *this);
}

void GC_Translation_Example::GetTranslateModelUI() {
    format = "text";
    model = "nmt";
    source = "EN";
    const SystemLanguage language = Engine::Current().App().systemLanguage;
    GameManager& gm = *GameManager::instance;
    if (auto code = TranslationCodeOf(language)) {
        target = *code;
        gm.translateAble = true;
    } else {
        target = "EN";
        gm.translateAble = false;
    }
    if (language == SystemLanguage::Vietnamese) gm.isVietnamese = true;
}

void GC_Translation_Example::Start() {
    GetTranslateModelUI();
    _gcTranslation = &cloud::TranslationClient::Shared();
    // The key and address may also come from the settings file; the environment wins (see Settings).
    const auto& config = Engine::Current().Config();
    cloud::TranslationSettings settings = _gcTranslation->Settings();
    settings.apiKey = config.Get("translate.key", settings.apiKey);
    settings.baseUrl = config.Get("translate.url", settings.baseUrl);
    _gcTranslation->Configure(std::move(settings));
    // A failed request leaves one warning with the service's message in the game's log.
    _gcTranslation->SetLogSink(GameLogSink());
    onSuccess_ = _gcTranslation->OnSuccess(
        [this](const cloud::TranslateSuccess& r) { TranslateSuccessEventHandler(r); });
    onFailure_ = _gcTranslation->OnFailure(
        [this](const cloud::TranslateFailure& r) { TranslateFailedEventHandler(r); });
    onOverLength_ = _gcTranslation->OnOverLength(
        [this](const cloud::TranslateOverLength& r) { ContentOutOfLengthEventHandler(r); });
}

void GC_Translation_Example::OnDestroy() {
    if (!_gcTranslation) return;
    _gcTranslation->Unsubscribe(onSuccess_);
    _gcTranslation->Unsubscribe(onFailure_);
    _gcTranslation->Unsubscribe(onOverLength_);
    _gcTranslation = nullptr;
}

void GC_Translation_Example::TranslateTextQuestion(const std::string& text) {
    Send(text, target, source, TypeTranslate::TranslateQuestion);
}

void GC_Translation_Example::TranslateText(const std::string& text) {
    Send(text, source, target, TypeTranslate::TranslateAnswer);
}

void GC_Translation_Example::Send(const std::string& text, const std::string& from, const std::string& to,
                                  TypeTranslate direction) {
    if (!_gcTranslation) throw std::logic_error("translation front used before it started");
    cloud::TranslateRequest request;
    request.q = text;
    request.source = from;
    request.target = to;
    request.format = format;
    request.model = model;
    // Each request carries its own direction, so a result can never land on the wrong road even
    // when a second request goes out before the first one's answer is back.
    request.tag = static_cast<std::int64_t>(direction);
    _gcTranslation->Translate(request);
}

void GC_Translation_Example::TranslateSuccessEventHandler(const cloud::TranslateSuccess& result) {
    const std::string* text = nullptr;
    for (const auto& t : result.translations)
        if (!t.translatedText.empty()) {
            text = &t.translatedText;
            break;
        }
    if (!text) return;
    const std::string translated = *text;  // our own copy: the bus hands out views of it
    // Nobody listens for this one; it announces every usable translation to whoever may want it.
    EventDispatcherExtension::PostEvent(this, EventID::OnTranslateTextSuccess, translated);
    switch (static_cast<TypeTranslate>(result.tag)) {
        case TypeTranslate::TranslateQuestion:
            EventDispatcherExtension::PostEvent(this, EventID::OnTranslate, translated);
            break;
        case TypeTranslate::TranslateAnswer:
            EventDispatcherExtension::PostEvent(this, EventID::OnTranslateAnser, translated);
            break;
    }
}

}  // namespace oru::game
