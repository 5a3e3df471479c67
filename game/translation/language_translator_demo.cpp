// The second translation front: switches from the device language, the language table (models and
// speech language), the token exchange and Language Translator client, and its eight senders.
#include "game/translation/language_translator_demo.h"

#include <utility>

#include "game/app/game_manager.h"
#include "game/core/event_dispatcher.h"
#include "game/core/game_log_sink.h"
#include "platform/cloud/cloud_log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"

namespace oru::game {

// The settings are read once, here. StartUp and ReLoad reuse the stored values, so a changed key
// or address takes effect only with a new component. TryCurrent lets the object be built with no
// engine; the key and service address then stay empty, while the token address still gets its
// default.
LanguageTranslatorDemo::LanguageTranslatorDemo() {
    // The key and address are the player's to give (environment first, then settings.conf).
    if (Engine* engine = Engine::TryCurrent()) {
        const Settings& config = engine->Config();
        apiKey = config.Get(kKeySetting);
        url = config.Get(kUrlSetting);
        tokenUrl_ = config.Get(kTokenUrlSetting, cloud::TokenSettings{}.tokenUrl);
    } else {
        tokenUrl_ = cloud::TokenSettings{}.tokenUrl;
    }
}

LanguageTranslatorDemo::~LanguageTranslatorDemo() = default;

// A typical row holds the model from English into the device language, the model for the way back,
// and the speech code: French gives "en-fr", "fr-en" and fr_FR. The pointers refer to string
// literals, so a row can be copied and kept for as long as needed.
LanguageTranslatorDemo::LanguageRow LanguageTranslatorDemo::LanguageRowOf(SystemLanguage language) {
    using L = SystemLanguage;
    using C = LanguageCode;
    switch (language) {
        case L::Afrikaans:
            return {"en-af", "af-en", C::af_ZA};
        case L::Arabic:
            return {"en-ar", "ar-en", C::ar_EG};
        case L::Basque:
            return {"en-eu", "eu-en", C::eu_ES};
        case L::Belarusian:
            return {"en-be", "be-en", C::be_BY};
        case L::Bulgarian:
            return {"en-bg", "bg-en", C::bg_BG};
        case L::Catalan:
            return {"en-ca", "ca-en", C::ca_ES};
        // The three Chinese settings share one row, so a device set to traditional script gets the
        // same models and zh_CN speech code as a simplified one.
        case L::Chinese:
        case L::ChineseSimplified:
        case L::ChineseTraditional:
            return {"en-zh", "zh-en", C::zh_CN};
        case L::Danish:
            return {"en-da", "da-en", C::da_DK};
        case L::Dutch:
            return {"en-nl", "nl-en", C::nl_NL};
        // The models are those of the Vietnamese row; only the speech code differs. UI texts on an
        // English device are therefore sent with "en-vi".
        case L::English:
            return {"en-vi", "vi-en", C::en_US};
        case L::Estonian:
            return {"en-et", "et-en", C::et_EE};
        case L::Finnish:
            return {"en-fi", "fi-en", C::fi_FI};
        case L::French:
            return {"en-fr", "fr-en", C::fr_FR};
        case L::German:
            return {"en-de", "de-en", C::de_DE};
        case L::Greek:
            return {"en-el", "el-en", C::el_GR};
        case L::Hebrew:
            return {"en-he", "he-en", C::he_IL};
        case L::Hungarian:
            return {"en-hu", "hu-en", C::hu_HU};
        case L::Icelandic:
            return {"en-is", "is-en", C::is_IS};
        case L::Indonesian:
            return {"en-id", "id-en", C::id_ID};
        case L::Italian:
            return {"en-it", "it-en", C::it_IT};
        case L::Japanese:
            return {"en-ja", "ja-en", C::ja_JP};
        case L::Korean:
            return {"en-ko", "ko-en", C::ko_KR};
        case L::Norwegian:
            return {"en-nn", "nn-en", C::nn_NO};
        case L::Polish:
            return {"en-pl", "pl-en", C::pl_PL};
        case L::Portuguese:
            return {"en-pt", "pt-en", C::pt_BR};
        case L::Russian:
            return {"en-ru", "ru-en", C::ru_RU};
        case L::Spanish:
            return {"en-es", "es-en", C::es_ES};
        case L::Thai:
            return {"en-th", "th-en", C::th_TH};
        case L::Turkish:
            return {"en-tr", "tr-en", C::tr_TR};
        case L::Ukrainian:
            return {"en-uk", "uk-en", C::uk_UA};
        case L::Vietnamese:
            return {"en-vi", "vi-en", C::vi_VN};
        // A device language with no case above gets "vi-en" for both models and US English speech,
        // so the pointers in a row are never null.
        default:
            return {"vi-en", "vi-en", C::en_US};
    }
}

void LanguageTranslatorDemo::Start() {
    StartUp();
}

void LanguageTranslatorDemo::ReLoad() {
    StartUp();
}

// Start and ReLoad both end here, so it must bear being run again. The language is read first
// because the flags and the table lookup depend on it. GameManager::instance is dereferenced
// directly, so the manager has to exist before this component starts.
void LanguageTranslatorDemo::StartUp() {
    const Engine& engine = Engine::Current();
    // The public field is refreshed from the device at each start-up, so a value put there by hand
    // lasts only until the next ReLoad.
    systemLanguage = engine.App().systemLanguage;
    GameManager& gm = *GameManager::instance;
    gm.translateAble = systemLanguage != SystemLanguage::English;
    if (systemLanguage == SystemLanguage::Vietnamese) gm.isVietnamese = true;
    cloud::CloudLog::Shared().InstallDefaultOutputs(engine.App().persistentDataPath, engine.App().productName,
                                                    2, cloud::CloudLogLevel::Status);
    // A set-up still waiting for its token gives way to the new one, so an old exchange can never
    // replace the newer client.
    if (setupRoutine_ != 0) StopRoutine(setupRoutine_);
    // The routine outlives this call: the models and speech code are set right below, while the
    // client follows once a token has arrived. After a ReLoad the earlier client goes on serving
    // Send until then.
    setupRoutine_ = StartRoutine(CreateService());
    GetTranslateModelUI();
}

// Reads systemLanguage, so it has to run after StartUp has refreshed that field. The senders pass
// these strings along at the moment of sending; a request already under way keeps the model it was
// sent with.
void LanguageTranslatorDemo::GetTranslateModelUI() {
    const LanguageRow row = LanguageRowOf(systemLanguage);
    translateModelUI = row.translateModelUI;
    translateModelQuestion = row.translateModelQuestion;
    languageCode = row.languageCode;
}

Routine LanguageTranslatorDemo::CreateService() {
    cloud::TokenSettings tokenOption;
    tokenOption.apiKey = apiKey;
    tokenOption.tokenUrl = tokenUrl_;
    tokenOption.serviceName = "Language Translator";
    // The loop below looks once a frame whether token data has come in. It has no time limit:
    // without a token the routine stays there, and Send either refuses or goes on using the client
    // of an earlier set-up.
    auto credentials =
        std::make_shared<cloud::TokenCredentials>(tokenOption, url, net::HttpClient::Shared(), GameLogSink());
    while (!credentials->HasTokenData()) co_await NextFrame{};
    // The old client is set aside instead of being destroyed by the assignment below, since it may
    // still have requests under way.
    if (languageTranslator) retired_.push_back(std::move(languageTranslator));
    languageTranslator = std::make_unique<cloud::LanguageTranslatorClient>(
        versionDate, std::move(credentials), net::HttpClient::Shared(), GameLogSink());
    // Marks that no set-up is waiting, so the next StartUp does not try to stop a routine that has
    // already ended.
    setupRoutine_ = 0;
}

void LanguageTranslatorDemo::Update() {
    std::erase_if(retired_, [](const auto& client) { return client->InFlight() == 0; });
}

// Common path of the eight senders, which differ only in model and handlers. Exactly one of the
// two branches is taken per call; with no client the failure handler runs before Send returns, so
// a caller must be ready for its events at once.
void LanguageTranslatorDemo::Send(const std::string& text, const std::string& modelId, Success success,
                                  Failure failure) {
    if (!languageTranslator) {
        // The voice input calls Translate whenever it hears something, token or not: such a text is
        // refused at once through its own failure callback, never queued.
        (this->*failure)(cloud::TranslatorError{cloud::TranslatorErrorKind::NoToken, 0,
                                                "the translator has no client yet (no token)"},
                         {});
        return;
    }
    // The handler pointers are captured by value, so several requests can be under way, each with
    // its own pair. The text goes out as a list of one, which is why the handlers read only the
    // first translation.
    languageTranslator->Translate(
        [this, success, failure](const cloud::TranslatorReply& reply, const std::string& customData) {
            // Turning an empty reply into a failure here is what lets the success handlers call
            // front() without a test of their own.
            if (reply.translations.empty()) {
                (this->*failure)(cloud::TranslatorError{cloud::TranslatorErrorKind::BadReply, 0,
                                                        "the reply holds no translation"},
                                 customData);
                return;
            }
            (this->*success)(reply, customData);
        },
        [this, failure](const cloud::TranslatorError& error, const std::string& customData) {
            (this->*failure)(error, customData);
        },
        {text}, modelId);
}

// Like the other label senders, it uses the UI model: on a German device the text goes out with
// "en-de". A failure is only logged, so the label keeps the text it had.
void LanguageTranslatorDemo::TranslateTuoi(const std::string& text) {
    Send(text, translateModelUI, &LanguageTranslatorDemo::OnTranslateTuoi, &LanguageTranslatorDemo::OnFail);
}
void LanguageTranslatorDemo::TranslateGioiTinh(const std::string& text) {
    Send(text, translateModelUI, &LanguageTranslatorDemo::OnTranslateGioiTinh,
         &LanguageTranslatorDemo::OnFail);
}
void LanguageTranslatorDemo::TranslateMale(const std::string& text) {
    Send(text, translateModelUI, &LanguageTranslatorDemo::OnTranslateMale, &LanguageTranslatorDemo::OnFail);
}
void LanguageTranslatorDemo::TranslateFeMale(const std::string& text) {
    Send(text, translateModelUI, &LanguageTranslatorDemo::OnTranslateFeMale, &LanguageTranslatorDemo::OnFail);
}
void LanguageTranslatorDemo::TranslateUI(const std::string& text) {
    Send(text, translateModelUI, &LanguageTranslatorDemo::OnTranslateUI, &LanguageTranslatorDemo::OnFail);
}
// Uses the fixed "vi-en" model, whatever row the device language selected.
void LanguageTranslatorDemo::Translate(const std::string& text) {
    Send(text, translateModel, &LanguageTranslatorDemo::OnTranslate, &LanguageTranslatorDemo::OnFail);
}
// Goes the opposite way to the UI senders: on a French device the question is sent with "fr-en".
// Its failures are announced by an event, not just logged.
void LanguageTranslatorDemo::TranslateQuestion(const std::string& text) {
    Send(text, translateModelQuestion, &LanguageTranslatorDemo::OnTranslateQuestion,
         &LanguageTranslatorDemo::OnFailTranslateAnser);
}
// Brings an answer into the device language with the UI model. It shares its failure handler with
// TranslateQuestion, so a listener cannot tell from the event which of the two failed.
void LanguageTranslatorDemo::TranslateAnser(const std::string& text) {
    Send(text, translateModelUI, &LanguageTranslatorDemo::OnTranslateAnser,
         &LanguageTranslatorDemo::OnFailTranslateAnser);
}

// The start menu's labels: it lives in another scene, so it may well be gone by now.
void LanguageTranslatorDemo::OnTranslateTuoi(const cloud::TranslatorReply& reply, const std::string&) {
    if (mainMenu && mainMenu->textTuoi) mainMenu->textTuoi->SetText(reply.translations.front());
}
void LanguageTranslatorDemo::OnTranslateGioiTinh(const cloud::TranslatorReply& reply, const std::string&) {
    if (mainMenu && mainMenu->textGioiTinh) mainMenu->textGioiTinh->SetText(reply.translations.front());
}
void LanguageTranslatorDemo::OnTranslateMale(const cloud::TranslatorReply& reply, const std::string&) {
    if (mainMenu && mainMenu->textMale) mainMenu->textMale->SetText(reply.translations.front());
}
void LanguageTranslatorDemo::OnTranslateFeMale(const cloud::TranslatorReply& reply, const std::string&) {
    if (mainMenu && mainMenu->textFemale) mainMenu->textFemale->SetText(reply.translations.front());
}

// Holds one text only: each reply overwrites the last, in the order the replies arrive, not the
// order the texts were sent.
void LanguageTranslatorDemo::OnTranslateUI(const cloud::TranslatorReply& reply, const std::string&) {
    textTranslateUI = reply.translations.front();
}

void LanguageTranslatorDemo::OnTranslate(const cloud::TranslatorReply&, const std::string&) {}

void LanguageTranslatorDemo::OnTranslateQuestion(const cloud::TranslatorReply& reply, const std::string&) {
    const std::string t = reply.translations.front();
    // The label is optional; the event below is posted either way, so listeners do not depend on
    // it.
    if (responText) responText->SetText(t);
    EventDispatcherExtension::PostEvent(this, EventID::OnTranslate, t);
}

void LanguageTranslatorDemo::OnTranslateAnser(const cloud::TranslatorReply& reply, const std::string&) {
    const std::string t = reply.translations.front();
    EventDispatcherExtension::PostEvent(this, EventID::OnTranslateAnser, t);
}

void LanguageTranslatorDemo::OnFail(const cloud::TranslatorError& error, const std::string&) {
    cloud::CloudLog::Shared().Debug("Langualge translate demo fail", "Error " + error.message);
}

// The event goes out first, whether or not a play menu is set. The connection check then decides
// the menu's panel: it is shown when offline and hidden when online, so a failure with a working
// connection also closes a panel left open earlier.
void LanguageTranslatorDemo::OnFailTranslateAnser(const cloud::TranslatorError&, const std::string&) {
    EventDispatcherExtension::PostEvent(this, EventID::OnFailTranslateAnser, "OnFailTranslateAnser");
    if (!menuPlay) return;
    const bool connected = menuPlay->CheckForInternetConnection();
    // The menu is tested again because the reference could have gone empty while the check ran.
    if (menuPlay && menuPlay->checkConnect) menuPlay->checkConnect->SetActive(!connected);
}

}  // namespace oru::game
