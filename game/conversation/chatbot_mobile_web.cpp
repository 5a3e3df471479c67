// The bot wrapper: settings documents in a fixed order, AIML behind the closed gate, the stored brain.
#include "game/conversation/chatbot_mobile_web.h"

#include "game/core/game_log_sink.h"
#include "platform/aiml/xml_text.h"
#include "platform/engine/atomic_file.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace oru::game {
namespace {

void Check(const Status& status) {
    if (!status) throw BotLoadError(status.Message());
}

void LoadMap(aiml::SettingsMap& map, const std::string& text) {
    pugi::xml_document doc;
    Check(aiml::ParseXml(doc, text, aiml::XmlKind::Settings));
    Check(map.LoadFromXml(doc));
}

}  // namespace

ChatbotMobileWeb::ChatbotMobileWeb() {
    keyUserSettings = "Brain-Graphmaster";
    AimlBot = std::make_unique<aiml::Bot>();
    // The interpreter's warnings and errors go to the engine log; its info lines are its own business.
    AimlBot->SetLogSink(GameLogSink(SinkLevel::Warning));
    auto user = aiml::User::Create(UserId, *AimlBot);
    if (!user) throw BotLoadError(user.Message());
    myUser = std::move(user.Value());
}

void ChatbotMobileWeb::LoadSettings(const std::string& GlobalSettings, const std::string& GenderSubstitutions,
                                    const std::string& Person2Substitutions,
                                    const std::string& PersonSubstitutions, const std::string& Substitutions,
                                    const std::string& DefaultPredicates, const std::string& Splitters) {
    LoadMap(AimlBot->GlobalSettings(), GlobalSettings);
    LoadMap(AimlBot->GenderSubstitutions(), GenderSubstitutions);
    LoadMap(AimlBot->Person2Substitutions(), Person2Substitutions);
    LoadMap(AimlBot->PersonSubstitutions(), PersonSubstitutions);
    LoadMap(AimlBot->Substitutions(), Substitutions);
    LoadMap(AimlBot->DefaultPredicates(), DefaultPredicates);
    pugi::xml_document splitters;
    Check(aiml::ParseXml(splitters, Splitters, aiml::XmlKind::Settings));
    Check(AimlBot->LoadSplitters(splitters));
}

void ChatbotMobileWeb::loadAIMLFromXML(const std::vector<const pugi::xml_document*>& aiml,
                                       const std::vector<std::string>& aimlFileName) {
    AimlBot->SetAcceptingUserInput(false);
    for (std::size_t i = 0; i < aiml.size(); ++i) Check(AimlBot->LoadAiml(*aiml[i], aimlFileName.at(i)));
    AimlBot->SetAcceptingUserInput(true);
    auto gender = AimlBot->Gender();
    if (!gender) throw BotLoadError(gender.Message());
    Log::Info("bot sex : " + std::string(aiml::GenderName(gender.Value())));
}

void ChatbotMobileWeb::LoadBrain() {
    const std::string stored = Engine::Current().Prefs().GetString(keyUserSettings, "");
    pugi::xml_document doc;
    Status status = aiml::ParseXml(doc, stored, aiml::XmlKind::Settings);
    if (status) status = myUser->LoadPredicates(doc);
    brainRead_ = true;
    if (status) {
        Log::Info("Brain loaded");
    } else {
        Log::Info("Brain not loaded");
        Log::Info(status.Message());
        // A first run has nothing stored; anything else that does not load is what the player told
        // Oru before, and it is kept before a fresh brain can replace it.
        if (!stored.empty()) KeepUnreadableBrainAside(stored, status.Message());
    }
    // What the preferences hold now: after a failed load any answer replaces it with the fresh brain.
    storedBrain_ = status ? myUser->PredicatesToXml() : stored;
}

void ChatbotMobileWeb::KeepUnreadableBrainAside(const std::string& stored, const std::string& why) {
    const auto aside = BrokenCopyPath(Engine::Current().App().persistentDataPath / keyUserSettings);
    const Status written = AtomicWriteFile(aside, stored);
    if (written) {
        Log::WarningF("The stored brain could not be read ({}); kept aside as {}, Oru starts afresh", why,
                      aside.string());
        return;
    }
    brainWritable_ = false;
    Log::WarningF(
        "The stored brain could not be read ({}) nor kept aside ({}); it stays as it is and "
        "nothing Oru learns in this run is saved",
        why, written.Message());
}

std::string ChatbotMobileWeb::getOutput(const std::string& input) {
    std::string answer = AimlBot->Chat(input, *myUser).output;
    StoreBrainIfChanged();
    return answer;
}

void ChatbotMobileWeb::StoreBrainIfChanged() {
    // Into the preferences only: the engine's autosave writes them to disk soon after, so a crash or a
    // kill loses at most the last moments. No log line: this runs at every answer.
    if (!brainRead_ || !brainWritable_) return;
    std::string text = myUser->PredicatesToXml();
    if (text == storedBrain_) return;
    Engine::Current().Prefs().SetString(keyUserSettings, text);
    storedBrain_ = std::move(text);
}

void ChatbotMobileWeb::SaveBrain() {
    if (!brainWritable_) {
        Log::Warning("Brain not saved: the unreadable stored brain could not be kept aside");
        return;
    }
    const std::string text = myUser->PredicatesToXml();
    Engine::Current().Prefs().SetString(keyUserSettings, text);
    storedBrain_ = text;
    Log::Info("Brain saved " + text);
}

}  // namespace oru::game
