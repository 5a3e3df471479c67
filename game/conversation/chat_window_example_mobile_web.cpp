// The chat controller: start-up, the send road and both halves of the answer road.
#include "game/conversation/chat_window_example_mobile_web.h"

#include "game/app/game_manager.h"
#include "game/core/event_dispatcher.h"
#include "game/screens/menu_game_play.h"
#include "game/translation/gc_translation_example.h"
#include "platform/aiml/xml_text.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace oru::game {

// Builds the bot at start-up and then carries each typed line to it and its answer back to the
// screen. The two halves are joined by events: a question ends in OnTranslate, which asks the bot,
// and an answer ends in OnTranslateAnser, which shows it. On both halves GameManager's
// translateAble decides whether the next event is posted directly or the text goes to the shared
// translation front first. Start has to complete before any of this works, because it registers
// both listeners last.
MenuGamePlay& ChatWindowExampleMobileWeb::Menu() const {
    MenuGamePlay* m = menu.Get();
    if (!m) throw DeadReferenceError("the chat controller has no live MenuGamePlay");
    return *m;
}

TextResource ChatWindowExampleMobileWeb::Require(std::string_view path) {
    auto r = Engine::Current().Res().LoadText(path);
    // Every settings document is required, so a missing one ends the start-up with an exception.
    if (!r) throw BotLoadError("resource \"" + std::string(path) + "\" not found");
    return std::move(*r);
}

// The order matters: settings, AIML, brain, listeners. An exception on the way leaves brainLoaded_
// false and neither listener registered.
void ChatWindowExampleMobileWeb::Start() {
    bot = std::make_unique<ChatbotMobileWeb>();
    GlobalSettings = Require("config/Settings");
    GenderSubstitutions = Require("config/GenderSubstitutions");
    Person2Substitutions = Require("config/Person2Substitutions");
    PersonSubstitutions = Require("config/PersonSubstitutions");
    Substitutions = Require("config/Substitutions");
    DefaultPredicates = Require("config/DefaultPredicates");
    Splitters = Require("config/Splitters");
    bot->LoadSettings(GlobalSettings.text, GenderSubstitutions.text, Person2Substitutions.text,
                      PersonSubstitutions.text, Substitutions.text, DefaultPredicates.text, Splitters.text);

    aimlFiles = Engine::Current().Res().LoadAllText("aiml");
    for (const auto& file : aimlFiles) {
        auto doc = std::make_unique<pugi::xml_document>();
        Status parsed = aiml::ParseXml(*doc, file.text, aiml::XmlKind::Aiml);
        // One malformed AIML file costs only its own content: it is logged and skipped, and the
        // rest still load.
        if (!parsed) {
            Log::Warning(file.name + ": " + parsed.Message());
            continue;
        }
        // Name and document are added together, and only after a good parse, because
        // loadAIMLFromXML pairs them by index.
        aimlXmlDocumentListFileName.push_back(file.name);
        aimlXmlDocumentList.push_back(std::move(doc));
    }
    std::vector<const pugi::xml_document*> docs;
    // Borrowed pointers; aimlXmlDocumentList keeps owning the documents.
    for (const auto& d : aimlXmlDocumentList) docs.push_back(d.get());
    bot->loadAIMLFromXML(docs, aimlXmlDocumentListFileName);
    bot->LoadBrain();
    // Also set when the stored brain was empty or unreadable, since LoadBrain handles that itself
    // and returns normally.
    brainLoaded_ = true;

    Listen(this, EventID::OnTranslate, &ChatWindowExampleMobileWeb::OnTranslate);
    Listen(this, EventID::OnTranslateAnser, &ChatWindowExampleMobileWeb::OnTranslateAnser);
}

void ChatWindowExampleMobileWeb::OnDisable() {
    // A start-up that stopped before the brain was read must not overwrite the stored one.
    if (bot && brainLoaded_) bot->SaveBrain();
}

void ChatWindowExampleMobileWeb::SendQuestionToRobot() {
    const std::string line = inputField->text();
    if (line.empty()) return;
    // Posted before the connection test, so the line is announced to the chat even when it cannot
    // be translated.
    EventDispatcherExtension::PostEvent(this, EventID::OnAddTextChatInput, line);
    GameManager& gm = *GameManager::instance;
    if (!gm.translateAble) {
        EventDispatcherExtension::PostEvent(this, EventID::OnTranslate, line);
    } else {
        // Blocks until the probe answers or times out. On failure the return skips the clearing
        // below, so the typed line stays in the input field.
        if (!gm.CheckForInternetConnection()) {
            Menu().checkConnect->SetActive(true);
            return;
        }
        GC_Translation_Example& front = *GC_Translation_Example::instance;
        // Set before the call because the same front serves both directions; TranslateAnswer sets
        // the opposite value.
        front.typeTranslate = TypeTranslate::TranslateQuestion;
        front.TranslateTextQuestion(line);
        Menu().checkConnect->SetActive(false);
    }
    inputField->SetText("");
}

void ChatWindowExampleMobileWeb::OnTranslate(const std::string& text) {
    const std::string answer = bot->getOutput(text);
    // Read anew here, so a switch flipped after the question was sent already applies to its
    // answer.
    if (GameManager::instance->translateAble)
        TranslateAnswer(answer);
    else
        EventDispatcherExtension::PostEvent(this, EventID::OnTranslateAnser, answer);
}

void ChatWindowExampleMobileWeb::TranslateAnswer(const std::string& answer) {
    GC_Translation_Example& front = *GC_Translation_Example::instance;
    front.typeTranslate = TypeTranslate::TranslateAnswer;
    front.TranslateText(answer);
}

void ChatWindowExampleMobileWeb::OnTranslateAnser(const std::string& text) {
    robotOutput->SetText(text);
    EventDispatcherExtension::PostEvent(this, EventID::OnAddTextChatOutput, text);
    // Heard by the speech front when the scene holds one; without it nobody listens and nothing is said.
    EventDispatcherExtension::PostEvent(this, EventID::OnPostTextToSpeed, text);
}

void ChatWindowExampleMobileWeb::PostTextToSpeech(const std::string& text) {
    // Heard by the speech front when the scene holds one; without it nobody listens and nothing is said.
    EventDispatcherExtension::PostEvent(this, EventID::OnPostTextToSpeed, text);
}

}  // namespace oru::game
